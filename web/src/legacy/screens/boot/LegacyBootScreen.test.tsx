// @vitest-environment happy-dom
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { loadLegacyDictionary } from "../../../i18n/legacy-dictionary";
import { TranslationProvider } from "../../../i18n/TranslationContext";
import { renderDom, textOf, type Rendered } from "../../../testing/renderDom";
import { fakeLifecycle } from "../../model/lifecycle/testing/fakeLifecycle";
import { INITIAL_LIFECYCLE, type LifecycleState } from "../../model/lifecycle/lifecycleState";
import { LegacyBootScreen } from "./LegacyBootScreen";

let rendered: Rendered | null = null;
beforeAll(() => loadLegacyDictionary("en"));
afterEach(async () => {
  await rendered?.unmount();
  rendered = null;
});

async function show(change: Partial<LifecycleState>) {
  const { lifecycle } = fakeLifecycle();
  const start = vi.spyOn(lifecycle, "start").mockResolvedValue();
  const connect = vi.spyOn(lifecycle, "connectEngine").mockResolvedValue();
  rendered = await renderDom(
    <TranslationProvider locale="en">
      <LegacyBootScreen lifecycle={lifecycle} state={{ ...INITIAL_LIFECYCLE, ...change }} />
    </TranslationProvider>,
  );
  return { container: rendered.container, start, connect };
}

describe("LegacyBootScreen", () => {
  it.each([
    ["boot", "connecting to tavo serve…"],
    ["connecting", "waking the local engine…"],
  ] as const)("shows the mark, tagline and status while %s, without cards", async (phase, status) => {
    const { container } = await show({ phase });
    expect(textOf(container.querySelector("h1"))).toBe("Tavo");
    expect(textOf(container.querySelector(".legacy-boot-tagline"))).toBe("one person, a team of agents");
    expect(textOf(container.querySelector("[role=status]"))).toBe(status);
    expect(container.querySelector("img")).not.toBeNull();
    expect(container.querySelectorAll(".legacy-boot-card")).toHaveLength(0);
  });

  it("offers the two start cards, retry and the error details when there is no engine", async () => {
    const { container, start, connect } = await show({ phase: "no-server", errorText: "tavo serve did not come up (no log)" });
    const cards = [...container.querySelectorAll(".legacy-boot-card")];
    expect(cards.map((card) => textOf(card.querySelector("h2")))).toEqual(["Just chat", "Open a project"]);
    expect(cards.map((card) => textOf(card.querySelector("button")))).toEqual(["Start talking", "Choose folder…"]);
    cards[1]!.querySelector("button")!.click();
    expect(start).toHaveBeenCalledWith("project");
    const retry = [...container.querySelectorAll("button")].find((button) => textOf(button) === "Retry")!;
    retry.click();
    expect(connect).toHaveBeenCalledTimes(1);
    expect(textOf(container.querySelector("summary"))).toBe("show details");
    expect(textOf(container.querySelector("pre"))).toBe("tavo serve did not come up (no log)");
  });
});
