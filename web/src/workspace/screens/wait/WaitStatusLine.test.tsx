// @vitest-environment happy-dom
import { act } from "react";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { loadCatalogues } from "../../../i18n/catalogues";
import { renderDom, textOf, type Rendered } from "../../../testing/renderDom";
import { validStageReport } from "../../model/runs/stageReport";
import type { WaitEntry } from "../../model/runs/waitClock";
import { event, failureRecord, report, RUN, withMarker } from "../../testing/runRecords";
import { FakeConversationModel } from "../../testing/fakeConversationModel";
import { WaitStatusLine } from "./WaitStatusLine";

let rendered: Rendered | null = null;
let settingsOpened = 0;

beforeAll(() => loadCatalogues("en", ["ws"]));
beforeEach(() => {
  vi.useFakeTimers({ now: 1_700_000_000_000 });
  settingsOpened = 0;
});
afterEach(async () => {
  await rendered?.unmount();
  rendered = null;
  vi.useRealTimers();
});

function entry(change: Partial<WaitEntry> = {}): WaitEntry {
  const now = Date.now();
  return {
    requestId: "r1", startedAtMs: now, lastEventAtMs: now, runId: null, attemptId: null, accepted: false, unknown: false,
    dispatchElapsedMs: null, repliedElapsedMs: null, completedElapsedMs: null, ...change,
  };
}

async function show(model: FakeConversationModel) {
  rendered = await renderDom(
    <WaitStatusLine model={model} agentName="Mira" runtimeLabel="Codex" disabled={false} onOpenRuntimeSettings={() => (settingsOpened += 1)} />,
  );
  return rendered.container;
}

const advance = (ms: number) => act(async () => void vi.advanceTimersByTime(ms));
const button = (text: string) => [...rendered!.container.querySelectorAll("button")].find((b) => b.textContent === text) as HTMLButtonElement | undefined;

function runningModel(): FakeConversationModel {
  const model = new FakeConversationModel();
  model.waitClock.now = () => Date.now();
  model.entry = entry();
  model.set({ sending: true });
  return model;
}

describe("WaitStatusLine", () => {
  it("waits 400 ms before it shows, counts seconds from 2 s, and stops the run", async () => {
    const model = runningModel();
    const container = await show(model);
    await advance(399);
    expect(container.querySelector(".wait-line")).toBeNull();
    await advance(1);
    expect(textOf(container.querySelector(".wait-phase"))).toBe("Mira · Preparing");
    expect(container.querySelector(".wait-elapsed")).toBeNull();

    // The Core accepted the send and the run started.
    model.entry = { ...model.entry!, runId: RUN, accepted: true };
    model.setConversation({ state: "running", runId: RUN });
    model.set({ sending: false });
    await advance(1_600);
    expect(textOf(container.querySelector(".wait-elapsed"))).toBe("2s");
    await advance(5_000);
    expect(textOf(container.querySelector(".wait-elapsed"))).toBe("7s");
    act(() => button("Stop")!.click());
    expect(model.callsOf("cancel")).toHaveLength(1);
  });

  it("never shows for a send answered within 400 ms", async () => {
    const model = runningModel();
    const container = await show(model);
    await advance(300);
    model.entry = { ...model.entry!, runId: RUN, completedElapsedMs: 300 };
    model.setConversation({ state: "idle", runId: RUN });
    model.set({ sending: false });
    await advance(5_000);
    expect(container.querySelector(".wait-line")).toBeNull();
  });

  it("emphasises Stop after 20 s of silence and hints that nothing came yet after 60 s", async () => {
    const model = runningModel();
    model.entry = { ...model.entry!, runId: RUN, dispatchElapsedMs: null };
    model.setConversation({ state: "running", runId: RUN });
    model.set({ sending: false });
    model.preview = null;
    const container = await show(model);
    await advance(20_000);
    expect(container.querySelector(".wait-line")?.getAttribute("data-hint")).toBe("silent");
    expect(button("Stop")!.className).toContain("wait-stop-urgent");
    await advance(40_000);
    expect(textOf(container.querySelector(".wait-hint"))).toBe("No first token yet. You can stop this message.");
  });

  it("offers the checks of an open outcome instead of Stop", async () => {
    const model = runningModel();
    model.set({ sending: false, pendingUnknown: true });
    const container = await show(model);
    await advance(500);
    expect(textOf(container.querySelector(".wait-phase"))).toBe("Mira · Checking the original request");
    act(() => button("Check original request")!.click());
    expect(model.callsOf("verifyPending")).toHaveLength(1);
  });

  it("shows a run failure with its repairs and the retry cooldown", async () => {
    const failed = validStageReport(
      report({
        state: "error",
        errorKind: "timeout",
        events: [event({ seq: 1, kind: "complete", phase: "mark", offsetMs: 2000, durationMs: 2000, outcome: "error", errorKind: "timeout" })],
      }),
    )!;
    const model = new FakeConversationModel();
    model.reports = [failed];
    model.setConversation({ state: "error", runId: RUN, resumeAdmission: { allowed: true, reason: null }, blockReason: withMarker(failureRecord({ kind: "timeout", retryAtMs: Date.now() + 12_300 })) });
    const container = await show(model);
    expect(textOf(container.querySelector(".wait-failure p"))).toBe("The request timed out.");
    expect(textOf(container.querySelector(".wait-cooldown"))).toContain("Retry is available in 13s");
    expect(button("Retry")!.disabled).toBe(true);
    await advance(12_300);
    expect(container.querySelector(".wait-cooldown")).toBeNull();
    act(() => button("Retry")!.click());
    expect(model.callsOf("send")).toEqual([["send", true]]);

    model.setConversation({ resumeAdmission: { allowed: false, reason: null } });
    await advance(0);
    expect([...container.querySelectorAll(".wait-actions button")].map((b) => b.textContent)).toEqual(["Runtime settings"]);
    act(() => button("Runtime settings")!.click());
    expect(settingsOpened).toBe(1);
  });
});
