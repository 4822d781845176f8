// @vitest-environment happy-dom
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { loadLegacyDictionary } from "../../../i18n/legacy-dictionary";
import { TranslationProvider } from "../../../i18n/TranslationContext";
import { renderDom, textOf, type Rendered } from "../../../testing/renderDom";
import type { EngineTaskRow } from "../../model/lifecycle";
import { INITIAL_LIFECYCLE } from "../../model/lifecycle/lifecycleState";
import { fakeLifecycle } from "../../model/lifecycle/testing/fakeLifecycle";
import { EngineSwitchBlocker } from "./EngineSwitchBlocker";

let rendered: Rendered | null = null;
beforeAll(() => loadLegacyDictionary("en"));
afterEach(async () => {
  await rendered?.unmount();
  rendered = null;
});

const row = (sessionId: string, state: EngineTaskRow["state"] = "running"): EngineTaskRow => ({
  sessionId,
  title: `Task ${sessionId}`,
  context: "Personal · Conversation",
  state,
  statusLabel: "Working",
  active: false,
  updatedAt: "",
  zone: "chat",
});

async function show(rows: EngineTaskRow[], stoppingSessionId: string | null = null) {
  const { lifecycle } = fakeLifecycle();
  vi.spyOn(lifecycle, "taskRows").mockReturnValue(rows);
  const stop = vi.spyOn(lifecycle, "stopTask").mockResolvedValue();
  const restart = vi.spyOn(lifecycle, "restartEngine").mockResolvedValue();
  rendered = await renderDom(
    <TranslationProvider locale="en">
      <EngineSwitchBlocker lifecycle={lifecycle} state={{ ...INITIAL_LIFECYCLE, restartTaskDialog: true, stoppingSessionId }} />
    </TranslationProvider>,
  );
  return { container: rendered.container, stop, restart };
}

describe("EngineSwitchBlocker", () => {
  it.each([
    [[row("a")], "A running task is blocking the engine switch"],
    [[row("a"), row("b"), row("c")], "3 running tasks are blocking the engine switch"],
    [[], "The blocking work has ended"],
  ])("is titled for %j", async (rows, title) => {
    const { container } = await show(rows);
    expect(textOf(container.querySelector(".dialog-title"))).toBe(title);
    expect(textOf(container.querySelector(".legacy-engine-blocker-eyebrow"))).toBe("ENGINE SWITCH");
  });

  it("shows a task being stopped and disables its stop", async () => {
    const { container, stop } = await show([row("a"), row("b", "stopping"), row("c")], "a");
    const tasks = [...container.querySelectorAll(".legacy-engine-task")];
    expect(tasks.map((task) => textOf(task.querySelector("span")))).toEqual([
      "Personal · Conversation · Stopping…",
      "Personal · Conversation · Stopping…",
      "Personal · Conversation · Working",
    ]);
    const stops = tasks.map((task) => [...task.querySelectorAll("button")].find((b) => textOf(b) === "Stop task")!);
    expect(stops.map((button) => button.disabled)).toEqual([true, true, false]);
    stops[2]!.click();
    expect(stop).toHaveBeenCalledWith("c");
  });

  it("offers the bundled engine once no task is left", async () => {
    const { container, restart } = await show([]);
    const button = container.querySelector<HTMLButtonElement>(".dialog-actions button")!;
    expect(textOf(button)).toBe("Use bundled engine");
    button.click();
    expect(restart).toHaveBeenCalledTimes(1);
  });
});
