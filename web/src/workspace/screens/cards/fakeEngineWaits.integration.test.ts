// The fake engine's scripted approvals, questions and runtime blocks, read
// through the model as the cards read them. Runs when the native build is there.
import { afterEach, describe, expect, it } from "vitest";
import { createTranslator } from "../../../i18n/translator";
import type { WorkspaceModel } from "../../model/WorkspaceModel";
import { CONNECTION_FAILURE_REASONS, recoveryApplies } from "../../model/runs/conversationReadings";
import { FAILURE_KINDS } from "../../model/runs/fieldChecks";
import { eventually, fakeEngineExe } from "../../../testing/fakeEngineProcess";
import { fakeEngineModels } from "../../testing/fakeEngineModel";
import { APPROVAL_KINDS, pendingApprovals } from "./approvalRules";
import { readBlockingQuestion } from "./questionRules";
import { recoveryPlan } from "./recoveryPlan";

const CAPABILITIES = ["workspace.v1", "workspace.i18n.v1", "workspace.runtime-stage-events.v1", "workspace.user-interaction.v1", "workspace.interaction.v2"];
const t = createTranslator("en");
const models = fakeEngineModels();
afterEach(() => models.stopAll());
const connectedModel = (turns: string[]) => models.connect({ capabilities: CAPABILITIES, turns });

const workspaceOf = (model: WorkspaceModel) => model.getSnapshot().workspace!;

async function sendAndSettle(model: WorkspaceModel, text: string) {
  const before = workspaceOf(model).conversation.history.length;
  model.setDraft(text);
  await model.send();
  await eventually(() => {
    const { conversation } = workspaceOf(model);
    return conversation.state !== "running" && conversation.history.length > before + 1;
  });
}

// The whole refusal as text: the Core's code travels in its technical detail.
async function refusal(work: Promise<unknown>): Promise<string> {
  try {
    await work;
    return "";
  } catch (failure) {
    return JSON.stringify(failure, Object.getOwnPropertyNames(failure));
  }
}

// Each case drives the real stand-in engine through several turns; on a busy
// machine that takes longer than the default wait.
describe.skipIf(!fakeEngineExe)("scripted waits of the fake engine", { timeout: 20_000 }, () => {
  it("raises every approval kind as a card would show it, and takes one answer each", async () => {
    const model = await connectedModel(["reply"]);
    for (const kind of APPROVAL_KINDS) await sendAndSettle(model, `approve:${kind}`);
    await eventually(() => pendingApprovals(workspaceOf(model), Date.now()).length === APPROVAL_KINDS.length);
    const [first] = pendingApprovals(workspaceOf(model), Date.now());
    const view = workspaceOf(model);
    const answer = () =>
      model.call("workspace.approval.respond", { workspaceId: view.workspaceId, expectedGeneration: view.resourceGeneration, approvalId: first!.id, approved: false });
    await answer();
    expect(await refusal(answer())).toMatch(/approval_unavailable/);
  });

  it("takes a question's answer once", async () => {
    const model = await connectedModel(["reply"]);
    await sendAndSettle(model, "ask-lookup_ambiguous:Which Mia?|Mia Chen|Mia Park");
    const question = readBlockingQuestion(workspaceOf(model).conversation.pendingQuestion)!;
    expect(question).toMatchObject({ reason: "lookup_ambiguous", options: ["Mia Chen", "Mia Park"] });
    const view = workspaceOf(model);
    const pause = () =>
      model.call("workspace.session.pause-question", { workspaceId: view.workspaceId, expectedGeneration: view.resourceGeneration, agentId: view.selectedAgentId, questionId: question.id });
    await pause();
    expect(await refusal(pause())).toMatch(/question_changed/);
  });

  it("raises every block the recovery card knows, each with its own title", async () => {
    const names = [...FAILURE_KINDS, "runtime_unavailable", "command_failed", ...CONNECTION_FAILURE_REASONS];
    const model = await models.connect({ capabilities: CAPABILITIES, turns: names.map((name) => `block_${name}`) });
    for (const name of names) {
      const before = workspaceOf(model).conversation.revision;
      model.setDraft(`Try ${name}`);
      await model.send();
      await eventually(() => {
        const { conversation } = workspaceOf(model);
        return conversation.revision !== before && conversation.state === "idle" && (conversation.blockReason ?? "") !== "";
      });
      const { conversation } = workspaceOf(model);
      const plan = recoveryPlan({ conversation, runtimeId: "codex", loginSource: null, runtimeUpdate: null, canNewSession: false, nowMs: Date.now() }, t);
      const expected = name.startsWith("connection_") ? t("ws.resume.repairTitle") : t(`ws.resume.runtime.${name}.title`);
      expect([name, plan.title]).toEqual([name, expected]);
    }
  });

  it("blocks a run with a runtime failure and a cooldown the recovery card reads", async () => {
    const model = await connectedModel(["cooldown_runtime_crashed"]);
    model.setDraft("Start");
    await model.send();
    await eventually(() => workspaceOf(model).conversation.blockReason?.includes("tavo_runtime_failure_v1=") === true);
    const { conversation } = workspaceOf(model);
    expect(recoveryApplies(conversation, null)).toBe(true);
    const plan = recoveryPlan({ conversation, runtimeId: "codex", loginSource: null, runtimeUpdate: null, canNewSession: false, nowMs: Date.now() }, t);
    expect(plan.title).toBe(t("ws.resume.runtime.runtime_crashed.title"));
    expect(plan.diagnostic!.retryAtMs - Date.now()).toBeGreaterThan(1_000);
    expect(plan.diagnostic!.consecutiveFailures).toBe(3);
  });
});
