import { afterEach, describe, expect, it, vi } from "vitest";
import { CAPABILITY } from "../core/capabilities";
import { MessageKeyError, RPC_MESSAGE_KEYS, WorkspaceRpcWaitExpiredError } from "../core/errors";
import { WorkspaceRequestError } from "../core/requestError";
import { connected } from "../testing/coreHarness";
import { FakeCoreClient, flush } from "../testing/fakeCoreClient";
import { loadedModel, REQUEST_IDS } from "../testing/loadedModel";
import { AG, GEN, RUN, WS } from "../testing/runRecords";
import { conversation, directory, view } from "../testing/workspaceRecords";
import { ConversationState } from "./conversationState";
import { WorkspaceModel } from "./WorkspaceModel";

const [FIRST, SECOND] = REQUEST_IDS as [string, string];
const SEND = "workspace.session.send";
const RECEIPT = "workspace.session.receipt";

const refusal = (code = "state_changed") =>
  new WorkspaceRequestError(
    { code: -32000, messageKey: `core.error.${code}`, params: {}, publicCode: code, technicalDetail: "refused" },
    "refused",
  );

const receipt = (change: Record<string, unknown> = {}) => ({
  workspaceId: WS,
  resourceGeneration: GEN,
  agentId: AG,
  requestId: FIRST,
  state: "accepted",
  runId: RUN,
  ...change,
});

async function typed(text: string, first = view(), capabilities: string[] = []) {
  const loaded = await loadedModel(first, { capabilities });
  loaded.client.handlers.set("workspace.snapshot", () => first);
  loaded.model.setDraft(text);
  return loaded;
}

afterEach(() => vi.useRealTimers());

describe("sending a message", () => {
  it("sends the trimmed draft once with a fresh request id and clears the draft when accepted", async () => {
    const { client, model } = await typed("  Ship it  ");
    const sending = model.send();
    expect(model.getSnapshot()).toMatchObject({ sending: true, pendingUnknown: false });
    expect(model.getOptimisticMessage()).toBe("Ship it");
    expect(client.next(SEND).params).toEqual({
      workspaceId: WS,
      expectedGeneration: GEN,
      agentId: AG,
      message: "Ship it",
      requestId: FIRST,
      source: "ui",
    });
    client.next(SEND).resolve({ runId: RUN });
    await sending;
    await flush();
    expect(model.getSnapshot()).toMatchObject({ sending: false, draft: "", error: "" });
    expect(client.count("workspace.snapshot")).toBe(1);
    expect(model.getWaitTimingSnapshot()).toMatchObject({ requestId: FIRST, accepted: true, runId: RUN });
  });

  it("turns a typed /continue into a resume", async () => {
    const { client, model } = await typed("/continue");
    void model.send();
    expect(client.next("workspace.session.resume").params).toMatchObject({ message: "/continue", source: "ui" });
    expect(client.count(SEND)).toBe(0);
  });

  it("shows a refusal with its catalogue text, keeps the draft and allows a new send", async () => {
    const { client, model } = await typed("Ship it");
    const sending = model.send();
    client.next(SEND).reject(refusal());
    await sending;
    expect(model.getSnapshot()).toMatchObject({
      sending: false,
      pendingUnknown: false,
      error: "core.error.state_changed",
      errorTechnicalDetail: "refused",
      draft: "Ship it",
    });
    expect(client.count(RECEIPT)).toBe(0);
    expect(model.getOptimisticMessage()).toBeNull();
    void model.send();
    expect(client.count(SEND)).toBe(2);
  });

  it.each([
    ["a pending question", view({ conversation: conversation({ pendingQuestion: { id: "q1" } }) }), "ws.question.answerRequired"],
    ["no default connection", view({ connections: { revision: 1, defaultConnectionId: null, connections: [] } }), "ws.notice.connectionRequired"],
    ["an unavailable runtime", view({ runtimeOptions: [{ id: "codex", available: false }] }), "ws.runtimeAccess.runBlocked"],
  ])("refuses before sending with %s", async (_, first, key) => {
    const { client, model } = await typed("Ship it", first);
    await model.send();
    expect(model.getSnapshot().error).toBe(key);
    expect(client.calls.filter((call) => call.method.startsWith("workspace.session."))).toEqual([]);
  });

  it.each([
    ["a connection failure", { resumeAdmission: { allowed: false, reason: "connection_auth_required" } }, "ws.notice.resumeConnection"],
    ["no continuation budget", { resumeAdmission: { allowed: false, reason: "budget_exhausted" } }, "ws.notice.resumeBudget"],
  ])("refuses a resume with %s", async (_, change, key) => {
    const { client, model } = await typed("", view({ conversation: conversation({ state: "blocked", ...change }) }));
    await model.send(true);
    expect(model.getSnapshot().error).toBe(key);
    expect(client.count("workspace.session.resume")).toBe(0);
  });

  it("sends nothing while the colleague works", async () => {
    const { client, model } = await typed("Ship it", view({ conversation: conversation({ state: "running", runId: RUN }) }));
    await model.send();
    expect(client.count(SEND)).toBe(0);
    expect(model.getSnapshot().error).toBe("");
  });
});

describe("an open outcome", () => {
  it("asks for the receipt at once after the wait expired, and settles an accepted one", async () => {
    const { client, model } = await typed("Ship it");
    const sending = model.send();
    client.next(SEND).reject(new WorkspaceRpcWaitExpiredError(SEND));
    await flush();
    expect(model.getSnapshot()).toMatchObject({
      sending: false,
      pendingUnknown: true,
      syncNotice: "ws.notice.acceptancePending",
      draft: "Ship it",
    });
    expect(client.next(RECEIPT).params).toEqual({ workspaceId: WS, expectedGeneration: GEN, agentId: AG, requestId: FIRST });
    client.next(RECEIPT).resolve(receipt());
    await sending;
    await flush();
    expect(model.getSnapshot()).toMatchObject({ pendingUnknown: false, draft: "", syncNotice: "", error: "" });
    expect(client.count(SEND)).toBe(1);
  });

  it("keeps an unknown receipt's message, blocks new sends and never resends", async () => {
    const { client, model } = await typed("Ship it");
    const sending = model.send();
    client.next(SEND).reject(new WorkspaceRpcWaitExpiredError(SEND));
    await flush();
    client.next(RECEIPT).resolve(receipt({ state: "unknown", runId: null }));
    await sending;
    expect(model.getSnapshot()).toMatchObject({ pendingUnknown: true, syncNotice: "ws.notice.receiptPending", draft: "Ship it" });
    await model.send();
    await model.send(true);
    expect(client.count(SEND) + client.count("workspace.session.resume")).toBe(1);
    void model.verifyPending();
    expect(client.count(RECEIPT)).toBe(2);
  });

  it("waits for verifyPending after a lost socket, and shows a rejected receipt", async () => {
    const { client, model } = await typed("Ship it");
    const sending = model.send();
    client.next(SEND).reject(new MessageKeyError(RPC_MESSAGE_KEYS.disconnected));
    await sending;
    expect(model.getSnapshot()).toMatchObject({ pendingUnknown: true, syncNotice: "ws.notice.acceptancePending" });
    expect(client.count(RECEIPT)).toBe(0);
    const verifying = model.verifyPending();
    client.next(RECEIPT).resolve(receipt({ state: "rejected", runId: null }));
    await verifying;
    expect(model.getSnapshot()).toMatchObject({ pendingUnknown: false, error: "ws.notice.requestRejected", draft: "Ship it" });
  });

  it.each([
    ["another request id", receipt({ requestId: SECOND })],
    ["another generation", receipt({ resourceGeneration: "99999999-9999-4999-8999-999999999999" })],
    ["an accepted receipt without a run", receipt({ runId: null })],
  ])("keeps the send open when the receipt names %s", async (_, answer) => {
    const { client, model } = await typed("Ship it");
    const sending = model.send();
    client.next(SEND).reject(new WorkspaceRpcWaitExpiredError(SEND));
    await flush();
    client.next(RECEIPT).resolve(answer);
    await sending;
    expect(model.getSnapshot()).toMatchObject({
      pendingUnknown: true,
      syncNotice: "ws.notice.receiptUnavailable",
      error: "ws.notice.invalidReceipt",
    });
  });

  it("carries the open send over to the model a reconnect builds, which settles it by receipt", async () => {
    const carried = new ConversationState();
    const first = await loadedModel(view(), { conversations: carried });
    first.model.setDraft("Ship it");
    const sending = first.model.send();
    first.client.loseSocket();
    await sending;

    const second = await loadedModel(view(), { conversations: carried });
    expect(second.model.getSnapshot()).toMatchObject({ pendingUnknown: true, draft: "Ship it" });
    second.client.handlers.set("workspace.snapshot", () => view());
    second.client.handlers.set(RECEIPT, () => receipt());
    await second.model.verifyPending();
    expect(second.model.getSnapshot()).toMatchObject({ pendingUnknown: false, draft: "" });
    expect(second.client.count(SEND)).toBe(0);
    expect(first.client.count(SEND)).toBe(1);
  });

  it("gives up waiting after 15 s on the real client and asks for the receipt instead of resending", async () => {
    vi.useFakeTimers();
    const harness = await connected({ capabilities: ["workspace.v1"] });
    const methods: string[] = [];
    harness.socket.answer = (request, socket) => {
      methods.push(request.method);
      const answers: Record<string, unknown> = {
        "workspace.list": directory(),
        "workspace.select": view(),
        "workspace.snapshot": view(),
        [RECEIPT]: receipt(),
      };
      if (request.method in answers) queueMicrotask(() => socket.reply(request.id, answers[request.method]));
    };
    const model = new WorkspaceModel(harness.client, { syntheticOnly: false, executionMode: "workspace", nonce: () => FIRST });
    await model.selectWorkspace(WS);
    model.setDraft("Ship it");
    const sending = model.send();
    await vi.advanceTimersByTimeAsync(14_999);
    expect(model.getSnapshot().sending).toBe(true);
    await vi.advanceTimersByTimeAsync(1);
    await sending;
    expect(methods.filter((method) => method.startsWith("workspace.session."))).toEqual([SEND, RECEIPT]);
    expect(model.getSnapshot()).toMatchObject({ pendingUnknown: false, draft: "" });
  });
});

describe("questions", () => {
  const asking = view({ conversation: conversation({ state: "blocked", pendingQuestion: { id: "q1" } }) });

  it("answers the pending question through workspace.session.answer", async () => {
    const { client, model } = await typed("", asking, [CAPABILITY.userInteraction]);
    void model.answer("q1", " Friday ");
    expect(client.next("workspace.session.answer").params).toEqual({
      workspaceId: WS,
      expectedGeneration: GEN,
      agentId: AG,
      message: "Friday",
      requestId: FIRST,
      questionId: "q1",
    });
  });

  it.each([
    ["a stale question", "q0", "Friday", [CAPABILITY.userInteraction], "ws.question.stale"],
    ["/continue as an answer", "q1", "/continue", [CAPABILITY.userInteraction], "ws.question.answerRequired"],
    ["a Core without structured answers", "q1", "Friday", [], "ws.question.unsupported"],
  ])("refuses %s", async (_, questionId, text, capabilities, key) => {
    const { client, model } = await typed("", asking, capabilities);
    await model.answer(questionId, text);
    expect(model.getSnapshot().error).toBe(key);
    expect(client.count("workspace.session.answer")).toBe(0);
  });

  it("holds sends while a pause is in flight and reports an unconfirmed pause", async () => {
    const { client, model } = await typed("", asking, [CAPABILITY.userInteraction]);
    const pausing = model.pauseQuestion("q1");
    expect(model.getSnapshot().sending).toBe(true);
    void model.pauseQuestion("q1");
    expect(client.count("workspace.session.pause-question")).toBe(1);
    client.next("workspace.session.pause-question").reject(new WorkspaceRpcWaitExpiredError("x"));
    await pausing;
    expect(model.getSnapshot()).toMatchObject({ sending: false, error: "ws.question.pauseUnknown" });
  });

  it("answers an asynchronous question once while it is in flight", async () => {
    const interacting = view({
      conversation: conversation({ pendingInteractions: [{ kind: "ask_user_question", delivery: "async", requestId: "r1" }] }),
    });
    const { client, model } = await typed("Blue", interacting, [CAPABILITY.interaction]);
    const answering = model.answerAsync("r1", " Blue ", true);
    void model.answerAsync("r1", "Blue", true);
    expect(client.count("workspace.session.answer-async")).toBe(1);
    expect(client.next("workspace.session.answer-async").params).toMatchObject({ questionId: "r1", message: "Blue" });
    client.next("workspace.session.answer-async").resolve(null);
    await answering;
    expect(model.getSnapshot().draft).toBe("");
    await model.answerAsync("r2", "Blue");
    expect(model.getSnapshot().error).toBe("ws.question.stale");
  });

  it.each([
    ["a refusal with the Core's reason", refusal("question_changed"), "core.error.question_changed"],
    ["silence as unconfirmed", new WorkspaceRpcWaitExpiredError("x"), "ws.question.async.unknown"],
  ])("reports an asynchronous answer's %s", async (_, failure, key) => {
    const interacting = view({
      conversation: conversation({ pendingInteractions: [{ kind: "ask_user_question", delivery: "async", requestId: "r1" }] }),
    });
    const { client, model } = await typed("", interacting, [CAPABILITY.interaction]);
    const answering = model.answerAsync("r1", "Blue");
    client.next("workspace.session.answer-async").reject(failure);
    await answering;
    expect(model.getSnapshot().error).toBe(key);
  });
});

describe("approvals and cancel", () => {
  const approving = view({ approvals: [{ id: "ap1", kind: "agent_create" }] });
  const target = { workspaceId: WS, resourceGeneration: GEN, agentId: AG, id: "ap1", kind: "agent_create" };

  it("sends one decision for two clicks, with the edited draft", async () => {
    const { client, model } = await typed("", approving);
    const first = model.respond(target, true, { name: "Mira" });
    void model.respond(target, true, { name: "Mira" });
    expect(client.count("workspace.approval.respond")).toBe(1);
    expect(client.next("workspace.approval.respond").params).toEqual({
      workspaceId: WS,
      expectedGeneration: GEN,
      approvalId: "ap1",
      approved: true,
      draft: { name: "Mira" },
    });
    client.next("workspace.approval.respond").reject(new WorkspaceRpcWaitExpiredError("x"));
    await first;
    expect(model.getSnapshot().syncNotice).toBe("ws.notice.approvalPending");
  });

  it("ignores an approval of another generation", async () => {
    const { client, model } = await typed("", approving);
    await model.respond({ ...target, resourceGeneration: "99999999-9999-4999-8999-999999999999" }, true);
    expect(client.count("workspace.approval.respond")).toBe(0);
  });

  it("cancels the current run and reports an unconfirmed cancel read-only", async () => {
    const { client, model } = await typed("", view({ conversation: conversation({ state: "running", runId: RUN }) }));
    const cancelling = model.cancel();
    expect(client.next("workspace.session.cancel").params).toEqual({ workspaceId: WS, expectedGeneration: GEN, agentId: AG, runId: RUN });
    client.next("workspace.session.cancel").reject(new WorkspaceRpcWaitExpiredError("x"));
    await cancelling;
    expect(model.getSnapshot().syncNotice).toBe("ws.notice.cancelPending");
  });
});

describe("a new native session", () => {
  const native = view({ conversation: conversation({ nativeSession: { runtimeId: "codex", revision: 2, lastResetRequestId: null } }) });

  it.each([
    ["an answer that moves the revision on", { requestId: FIRST, revision: 3 }, { syncNotice: "ws.native.newReady", pendingUnknown: false }],
    ["an answer that does not echo the request", { requestId: SECOND, revision: 3 }, { syncNotice: "ws.native.resetUnknown", pendingUnknown: true }],
    ["a refusal", refusal("native_state_changed"), { error: "ws.native.resetRejected", pendingUnknown: false }],
  ])("settles %s", async (_, outcome, expected) => {
    const { client, model } = await typed("", native, [CAPABILITY.nativeSession]);
    client.handlers.set("workspace.snapshot", () => native);
    const resetting = model.newNativeSession();
    expect(model.getSnapshot().sending).toBe(true);
    expect(client.next("workspace.session.new").params).toMatchObject({ expectedRevision: 4, expectedNativeRevision: 2, approved: true, requestId: FIRST });
    if (outcome instanceof Error) client.next("workspace.session.new").reject(outcome);
    else client.next("workspace.session.new").resolve(outcome);
    await resetting;
    await flush();
    expect(model.getSnapshot()).toMatchObject(expected);
  });
});

describe("the new session notice", () => {
  const session = (revision: number) => ({ runtimeId: "codex", revision, lastResetRequestId: revision > 2 ? FIRST : null });
  const native = (revision: number, history: unknown[] = []) => view({ conversation: conversation({ nativeSession: session(revision), history }) });

  it("stays through later refreshes until the user sends the next message", async () => {
    const { client, model } = await typed("", native(2), [CAPABILITY.nativeSession]);
    client.handlers.set("workspace.snapshot", () => native(3));
    const resetting = model.newNativeSession();
    client.next("workspace.session.new").resolve({ requestId: FIRST, revision: 3 });
    await resetting;
    await flush();
    // The Core's change notices make the model read the conversation again.
    await model.refresh();
    await model.refresh();
    expect(model.getSnapshot().syncNotice).toBe("ws.native.newReady");

    model.setDraft("Start over");
    void model.send();
    expect(model.getSnapshot().syncNotice).toBe("");
    client.next(SEND).resolve({ runId: RUN });
    await flush();
    await model.refresh();
    expect(model.getSnapshot().syncNotice).toBe("");
  });
});

describe("the assistant preview", () => {
  const SESSION_VIEW = view();
  const record = (change: Record<string, unknown> = {}) => ({
    schemaVersion: 1,
    workspaceId: WS,
    resourceGeneration: GEN,
    agentId: AG,
    sessionId: "22222222-2222-4222-8222-222222222222",
    runId: RUN,
    attemptId: "44444444-4444-4444-8444-444444444444",
    historyStart: 2,
    requestId: FIRST,
    nativeTurnId: "turn-1",
    itemId: "item-1",
    seq: 1,
    text: "Work",
    draft: true,
    evidenceVerified: false,
    ...change,
  });

  it("grows one step at a time and drops gaps, rewrites and foreign requests", async () => {
    const { model } = await typed("Ship it", SESSION_VIEW);
    void model.send();
    const seen: (string | undefined)[] = [];
    model.subscribeAssistantPreview(() => seen.push(model.getAssistantPreviewSnapshot()?.text));
    model.assistantPreview(record({ requestId: SECOND }) as never);
    model.assistantPreview(record() as never);
    model.assistantPreview(record({ seq: 3, text: "Working hard" }) as never);
    model.assistantPreview(record({ seq: 2, text: "Rewritten" }) as never);
    model.assistantPreview(record({ seq: 2, text: "Working" }) as never);
    expect(seen).toEqual(["Work", "Working"]);
    expect(model.getWaitTimingSnapshot()).toMatchObject({ accepted: true, runId: RUN });
  });

  it("drops every record when no send asked for one", async () => {
    const { model } = await typed("", SESSION_VIEW);
    model.assistantPreview(record() as never);
    expect(model.getAssistantPreviewSnapshot()).toBeNull();
  });
});

describe("the send road on the fake client", () => {
  it("marks the client's preview listener", async () => {
    const client = new FakeCoreClient() as FakeCoreClient & { setAssistantPreviewListener: (l: unknown) => void };
    const listener = vi.fn();
    client.setAssistantPreviewListener = listener;
    new WorkspaceModel(client, {});
    new WorkspaceModel(client, { settingsOnly: true });
    expect(listener).toHaveBeenCalledTimes(1);
  });
});
