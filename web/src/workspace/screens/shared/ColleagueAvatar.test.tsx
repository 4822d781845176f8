// @vitest-environment jsdom
import { afterEach, describe, expect, it } from "vitest";
import { renderDom, type Rendered } from "../../../testing/renderDom";
import { AgentPortrait } from "../../../ui/portrait/AgentPortrait";
import type { AgentRecord } from "../../core/workspaceView";
import { ColleagueAvatar } from "./ColleagueAvatar";

let rendered: Rendered | null = null;
afterEach(async () => {
  await rendered?.unmount();
  rendered = null;
});

const identity = { displayName: "Mira 🧮 Figures", character: "analyst", emoji: "📊" };
const mira = { agentId: "ag_mira", kind: "colleague", state: "active", identity } as unknown as AgentRecord;
const PORTRAIT_PROPERTIES = ["--agent-accent", "--agent-accent-alt", "--agent-paper", "--agent-hair", "--agent-outfit"];

describe("ColleagueAvatar", () => {
  it("draws a colleague exactly as its profile sheet does, with whole characters for initials", async () => {
    rendered = await renderDom(
      <>
        <ColleagueAvatar agent={mira} large />
        <AgentPortrait agentRef="ag_mira" name="Mira 🧮 Figures" identity={identity} size="xlarge" />
      </>,
    );
    const [roster, sheet] = rendered.container.querySelectorAll<HTMLElement>(".agent-portrait");
    expect(roster).toBeDefined();
    for (const property of PORTRAIT_PROPERTIES) {
      expect(roster!.style.getPropertyValue(property)).toBe(sheet!.style.getPropertyValue(property));
    }
    expect(roster!.dataset.variant).toBe(sheet!.dataset.variant);
    expect(roster!.querySelector(".agent-portrait-initials")?.textContent).toBe("M🧮");
    expect(roster!.querySelector(".agent-portrait-emoji")?.textContent).toBe("📊");
  });

  it("shows the product mark for the main agent and the product's initial without an agent", async () => {
    const main = { agentId: "ag_main", kind: "main", state: "active", identity: { displayName: "Tavo" } } as unknown as AgentRecord;
    rendered = await renderDom(
      <>
        <ColleagueAvatar agent={main} />
        <ColleagueAvatar />
      </>,
    );
    const [brand, nobody] = rendered.container.querySelectorAll<HTMLElement>(".agent-portrait");
    expect(brand!.dataset.brand).toBe("true");
    expect(nobody!.textContent).toBe("T");
  });
});
