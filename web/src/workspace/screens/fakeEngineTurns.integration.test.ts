// The fake engine's conversation turns, read through the model as the screens
// read them. Runs when the native build is there.
import { afterEach, describe, expect, it } from "vitest";
import type { WorkspaceModel } from "../model/WorkspaceModel";
import { latestReport } from "../model/runs/runReports";
import { eventually, fakeEngineExe } from "../../testing/fakeEngineProcess";
import { fakeEngineModels } from "../testing/fakeEngineModel";
import { transcriptPlan } from "./transcript/transcriptPlan";
import { showsFailure } from "./wait/waitActions";

const CAPABILITIES = [
  "workspace.v1",
  "workspace.i18n.v1",
  "workspace.message-timing.v1",
  "workspace.assistant-preview.v1",
  "workspace.runtime-stage-events.v1",
];

const models = fakeEngineModels();
afterEach(() => models.stopAll());
const connectedModel = (turns: string[]) => models.connect({ capabilities: CAPABILITIES, turns });

const conversationOf = (model: WorkspaceModel) => model.getSnapshot().workspace!.conversation;

async function sendAndSettle(model: WorkspaceModel, text: string, settled: (state: string) => boolean) {
  model.setDraft(text);
  await model.send();
  await eventually(() => settled(conversationOf(model).state) && model.getSnapshot().error === "");
}

describe.skipIf(!fakeEngineExe)("conversation turns of the fake engine", () => {
  it("plays a turn with tool work whose records validate and attach to the answer", async () => {
    const model = await connectedModel(["reply"]);
    const before = conversationOf(model).history.length;
    await sendAndSettle(model, "Plan the launch", (state) => state === "idle");
    await eventually(() => model.runtimeStageReports()[0]?.state === "completed");
    const conversation = conversationOf(model);
    const [report] = model.runtimeStageReports();
    expect(report).toMatchObject({ historyStart: before, errorKind: null });
    expect(report!.events.map((event) => `${event.kind}:${event.phase}`)).toEqual([
      "spawn:start", "spawn:end", "first_token:mark", "tool_call:start", "tool_call:end", "complete:mark",
    ]);
    expect(conversation.messageTimings).toHaveLength(1);
    const rows = transcriptPlan({ history: conversation.history, isHidden: () => false, stages: model.runtimeStageReports(), conversation });
    expect(rows.slice(-3).map((row) => row.kind)).toEqual(["message", "execution", "message"]);
    expect(rows.at(-1)).toMatchObject({ kind: "message", reports: [report] });
  });

  it("fails a turn with a block reason, a failed report and a retry on offer", async () => {
    const model = await connectedModel(["network_failure"]);
    await sendAndSettle(model, "Publish it", (state) => state === "error");
    const conversation = conversationOf(model);
    const report = latestReport(conversation, model.runtimeStageReports(), model.getWaitTimingSnapshot());
    expect(report).toMatchObject({ state: "error", errorKind: "runtime_network" });
    expect(showsFailure(conversation, report)).toBe(true);
    expect(conversation.blockReason).toContain("tavo_runtime_failure_v1=");
  });

  it("summarises earlier context during a turn", async () => {
    const model = await connectedModel(["compaction"]);
    await sendAndSettle(model, "Continue the plan", (state) => state === "idle");
    await eventually(() => (conversationOf(model).contextCompactions ?? []).length === 1);
    expect(conversationOf(model).contextCompactions![0]).toMatchObject({ status: "completed", runtimeId: "codex" });
  });

  it("closes the records of a slow turn that the user stopped", async () => {
    const model = await connectedModel(["slow_start"]);
    model.setDraft("Take your time");
    await model.send();
    await eventually(() => conversationOf(model).state === "running" && model.runtimeStageReports().length === 1);
    await model.cancel();
    await eventually(() => model.runtimeStageReports()[0]?.state === "cancelled");
    expect(conversationOf(model).state).toBe("cancelled");
  });
});
