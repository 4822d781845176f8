import { describe, expect, it } from "vitest";
import { portraitChoice } from "../src/ui/portrait/portraitRules.ts";
import { talentPortraitSvg } from "./talentPortrait.ts";

const ledger = { id: "agency-agents/finance/bookkeeper-controller", character: "financial-controller", accent: "#3f9965" };

describe("talentPortraitSvg", () => {
  it("draws with the palette the app picks for the same agent, and the blueprint's accent", () => {
    const { palette } = portraitChoice(`talent:${ledger.id}`, ledger.character);
    const svg = talentPortraitSvg(ledger);
    for (const colour of [palette.paper, palette.skin, palette.hair, palette.outfit, ledger.accent]) expect(svg).toContain(`"${colour}"`);
    expect(svg).not.toContain(`"${palette.accent}"`);
  });

  it("draws the same record the same way every time", () => {
    expect(talentPortraitSvg({ ...ledger })).toBe(talentPortraitSvg(ledger));
  });

  it("varies palette and variant with the character", () => {
    const drawings = new Set(["a", "b", "c", "d", "e", "f"].map((character) => talentPortraitSvg({ ...ledger, character })));
    expect(drawings.size).toBeGreaterThan(1);
  });
});
