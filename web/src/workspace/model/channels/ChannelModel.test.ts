import { describe, expect, it } from "vitest";
import {
  acceptance,
  autonomy,
  catalog,
  CH,
  CH_2,
  channelConversation,
  channelEntry,
  GEN,
  MEMBERS,
  question,
  queued,
  receipt,
  reply,
  userMessage,
  WS,
} from "../../testing/channelRecords";
import { AG_4, failedLoad, memoryStorage, opened, refusal, setup, silence } from "../../testing/channelHarness";
import { FakeCoreClient, flush } from "../../testing/fakeCoreClient";
import { AG_2, AG_3, GEN_2 } from "../../testing/workspaceRecords";
import type { ChannelModel } from "./ChannelModel";
import { CHANNEL_ERROR } from "./channelViewState";
import { STORE_PREFIX } from "./LocalChannelStore";

const methods = (client: FakeCoreClient) => client.calls.map((call) => call.method);
const saved = (storage: ReturnType<typeof memoryStorage>) => JSON.parse(storage.items.get(`${STORE_PREFIX}${JSON.stringify([WS, GEN])}`) ?? "null");

describe("binding, guards and revisions", () => {
  it("loads the catalogue with the scope on every request", async () => {
    const { client, model } = await opened();
    expect(client.calls[0]?.params).toEqual({ workspaceId: WS, expectedGeneration: GEN });
    expect(client.calls[1]?.params).toEqual({ workspaceId: WS, expectedGeneration: GEN, channelId: CH });
    expect(model.getSnapshot()).toMatchObject({ scope: JSON.stringify([WS, GEN]), supported: true, channelId: CH, loading: false, error: "" });
  });

  it("loads nothing without the channel capability", async () => {
    const { client, model } = setup({ capabilities: [] });
    model.bind(WS, GEN);
    await model.refresh();
    expect(client.calls).toHaveLength(0);
    expect(model.getSnapshot().supported).toBe(false);
  });

  it("drops a catalogue that answers after a newer bind", async () => {
    const { client, model } = setup();
    model.bind(WS, GEN);
    model.bind(WS, GEN_2);
    client.next("workspace.channels.list").resolve(catalog());
    await flush();
    expect(model.getSnapshot().catalog).toBeNull();
    expect(model.getSnapshot().scope).toBe(JSON.stringify([WS, GEN_2]));
  });

  it("drops a conversation that answers after another selection", async () => {
    const { client, model } = setup();
    client.handlers.set("workspace.channels.list", () => catalog());
    model.bind(WS, GEN);
    await flush();
    void model.select(CH);
    void model.select(CH_2);
    client.next("workspace.channels.select").resolve(channelConversation());
    await flush();
    expect(model.getSnapshot()).toMatchObject({ channelId: CH_2, channel: null, loading: true });
  });

  it.each([
    ["another Workspace", catalog({ workspaceId: "ws_other" })],
    ["no revision", catalog({ revision: undefined })],
    ["a muted colleague that is not a member", catalog({}, [channelEntry({ autonomy: autonomy({ mutedAgentIds: [AG_4] }) })])],
    ["a cooldown other than ten minutes", catalog({}, [channelEntry({ autonomy: autonomy({ cooldownMs: 1000 }) })])],
  ])("refuses a catalogue with %s", async (_, answer) => {
    const { client, model } = setup();
    client.handlers.set("workspace.channels.list", () => answer);
    model.bind(WS, GEN);
    await flush();
    expect(model.getSnapshot()).toMatchObject({ catalog: null, error: CHANNEL_ERROR.loadFailed });
  });

  it("never goes back to a lower revision of the catalogue or the shown conversation", async () => {
    const { client, model } = await opened(channelConversation({ revision: 5 }));
    client.handlers.set("workspace.channels.list", () => catalog({ revision: 1 }, [channelEntry({ name: "Old" })]));
    client.handlers.set("workspace.channels.snapshot", () => channelConversation({ revision: 4, state: "running" }));
    await model.refresh();
    expect(model.getSnapshot().catalog?.revision).toBe(2);
    expect(model.getSnapshot().channel).toMatchObject({ revision: 5, state: "idle" });
  });

  it("folds refreshes during a running one into exactly one more", async () => {
    const { client, model } = await opened();
    client.handlers.delete("workspace.channels.list");
    const before = client.count("workspace.channels.list");
    const first = model.refresh();
    void model.refresh();
    void model.refresh();
    client.next("workspace.channels.list").resolve(catalog());
    await flush();
    client.next("workspace.channels.list").resolve(catalog());
    await first;
    expect(client.count("workspace.channels.list") - before).toBe(2);
    expect(client.count("workspace.channels.snapshot")).toBe(2);
  });

  it("retries a failed channel load by selecting again", async () => {
    const { model } = await failedLoad();
    expect(model.getSnapshot()).toMatchObject({ loading: false, error: CHANNEL_ERROR.loadFailed });
    await model.select(CH);
    expect(model.getSnapshot()).toMatchObject({ error: "", channel: { revision: 5 } });
  });
});

describe("responders", () => {
  it.each([
    ["every member", MEMBERS, [...MEMBERS, AG_4]],
    ["all but one", [AG_2], [AG_2]],
  ])("after choosing %s, a member added later replies: %j", async (_, chosen, expected) => {
    const { client, model, storage } = await opened();
    model.setRecipients(chosen);
    const grown = channelEntry({ memberIds: [...MEMBERS, AG_4] });
    client.handlers.set("workspace.channels.snapshot", () => channelConversation({ revision: 6 }, grown));
    await model.refresh();
    expect(model.getSnapshot().recipientIds).toEqual(expected);
    expect(saved(storage).recipients[CH]).toEqual(chosen.length === MEMBERS.length ? null : chosen);
  });

  it("starts with every member and keeps only current members", async () => {
    const { model } = await opened();
    expect(model.getSnapshot().recipientIds).toEqual(MEMBERS);
    model.setRecipients([AG_3, AG_3, AG_4]);
    expect(model.getSnapshot().recipientIds).toEqual([AG_3]);
  });
});

describe("creating a group", () => {
  async function creating() {
    const context = setup();
    context.client.handlers.set("workspace.channels.list", () => catalog());
    context.model.bind(WS, GEN);
    await flush();
    const result = context.model.create("  Plans ", [AG_2]);
    await flush(2);
    return { ...context, result, call: context.client.next("workspace.channels.create") };
  }

  it("saves the open creation before it is sent, then selects the created group", async () => {
    const { client, model, storage, result, call } = await creating();
    expect(call.params).toEqual({ workspaceId: WS, expectedGeneration: GEN, channelId: "id-1", name: "Plans", memberIds: [AG_2], expectedRevision: 2 });
    expect(saved(storage).creation).toEqual({ id: "id-1", name: "Plans", memberIds: [AG_2], expectedRevision: 2 });
    expect(model.getSnapshot().saving).toBe(true);
    const created = channelEntry({ id: "id-1", name: "Plans", memberIds: [AG_2] });
    client.handlers.set("workspace.channels.select", () => channelConversation({}, created));
    call.resolve(catalog({ revision: 3 }, [created]));
    expect(await result).toBe("id-1");
    expect(saved(storage).creation).toBeNull();
    expect(model.getSnapshot()).toMatchObject({ channelId: "id-1", saving: false, creationUnknown: false });
  });

  it("forgets a refused creation and allows another", async () => {
    const { model, storage, result, call } = await creating();
    call.reject(refusal());
    expect(await result).toBeNull();
    expect(saved(storage).creation).toBeNull();
    expect(model.getSnapshot()).toMatchObject({ error: CHANNEL_ERROR.saveFailed, creationUnknown: false, saving: false });
  });

  it.each([
    ["no answer", () => silence()],
    ["a receipt without the new group", () => catalog({ revision: 3 })],
  ])("keeps a creation with %s open and blocks the next one", async (_, outcome) => {
    const { client, model, storage, result, call } = await creating();
    const answer = outcome();
    if (answer instanceof Error) call.reject(answer);
    else call.resolve(answer);
    expect(await result).toBeNull();
    expect(model.getSnapshot()).toMatchObject({ creationUnknown: true, error: CHANNEL_ERROR.createUnknown });
    expect(saved(storage).creation?.id).toBe("id-1");
    expect(await model.create("Other", [])).toBeNull();
    expect(client.count("workspace.channels.create")).toBe(1);
  });

  it("verification finds the created group and selects it", async () => {
    const { client, model, result, call } = await creating();
    call.reject(silence());
    await result;
    const created = channelEntry({ id: "id-1", name: "Plans", memberIds: [AG_2] });
    client.handlers.set("workspace.channels.list", () => catalog({ revision: 3 }, [created]));
    client.handlers.set("workspace.channels.select", () => channelConversation({}, created));
    expect(await model.verifyCreation()).toBe("id-1");
    expect(model.getSnapshot()).toMatchObject({ channelId: "id-1", creationUnknown: false, error: "" });
  });

  it("verification that finds no such group settles it as not created, so a new one can be made", async () => {
    const { client, model, storage, result, call } = await creating();
    call.reject(silence());
    await result;
    expect(await model.verifyCreation()).toBeNull();
    expect(model.getSnapshot()).toMatchObject({ creationUnknown: false, error: CHANNEL_ERROR.saveFailed });
    expect(saved(storage).creation).toBeNull();
    void model.create("Plans", [AG_2]);
    await flush(2);
    expect(client.count("workspace.channels.create")).toBe(2);
  });

  it("restores an open creation after a reload", async () => {
    const { storage, result, call } = await creating();
    call.reject(silence());
    await result;
    const again = setup({ storage });
    again.client.handlers.set("workspace.channels.list", () => catalog());
    again.model.bind(WS, GEN);
    expect(again.model.getSnapshot().creationUnknown).toBe(true);
  });
});

describe("sending", () => {
  async function sending(conversation = channelConversation(), options: Parameters<typeof setup>[0] = {}) {
    const context = await opened(conversation, options);
    context.model.setDraft("  Hello team  ");
    const result = context.model.submitDraft(context.model.getSnapshot().recipientIds);
    await flush(2);
    return { ...context, result, call: context.client.next("workspace.channels.send") };
  }

  it("records the open send before it leaves and settles it with the acceptance", async () => {
    const { model, storage, result, call } = await sending();
    expect(call.params).toMatchObject({ channelId: CH, message: "Hello team", requestId: "id-1", recipientIds: MEMBERS });
    expect(saved(storage).pending[CH]).toEqual({ requestId: "id-1", recipientIds: MEMBERS, message: "Hello team" });
    expect(model.getSnapshot().pending?.state).toBe("sending");
    call.resolve(acceptance(call.params));
    await result;
    expect(model.getSnapshot()).toMatchObject({ pending: null, draft: "", error: "" });
    expect(saved(storage).pending).toEqual({});
  });

  it("keeps the draft and allows a new send after a refusal", async () => {
    const { client, model, storage, result, call } = await sending();
    call.reject(refusal());
    await result;
    expect(model.getSnapshot()).toMatchObject({ pending: null, draft: "  Hello team  ", error: CHANNEL_ERROR.sendFailed });
    expect(saved(storage).pending).toEqual({});
    void model.send(MEMBERS);
    await flush(2);
    expect(client.count("workspace.channels.send")).toBe(2);
  });

  it.each([
    ["no answer", silence()],
    ["an acceptance for another request", null],
  ])("keeps a send with %s open and never resends it", async (_, failure) => {
    const { client, model, storage, result, call } = await sending();
    if (failure) call.reject(failure);
    else call.resolve(acceptance({ ...call.params, requestId: "other" }));
    await result;
    expect(model.getSnapshot()).toMatchObject({ pending: { state: "unknown" }, error: CHANNEL_ERROR.sendUnknown, draft: "  Hello team  " });
    expect(saved(storage).pending[CH].requestId).toBe("id-1");
    await model.send(MEMBERS);
    expect(client.count("workspace.channels.send")).toBe(1);
  });

  it.each([
    ["accepted", null, "", ""],
    // Refused: the text the user typed comes back into the box.
    ["rejected", null, CHANNEL_ERROR.sendFailed, "Hello team"],
    ["unknown", "unknown", CHANNEL_ERROR.sendUnknown, ""],
    ["pending", "unknown", CHANNEL_ERROR.sendUnknown, ""],
  ])("after a reload, selecting asks the receipt at once; %s leaves the send %s", async (state, open, error, draft) => {
    const first = await sending();
    first.call.reject(silence());
    await first.result;
    const { client, model, storage } = setup({ storage: first.storage });
    client.handlers.set("workspace.channels.list", () => catalog());
    client.handlers.set("workspace.channels.select", () => channelConversation());
    client.handlers.set("workspace.channels.snapshot", () => channelConversation());
    client.handlers.set("workspace.channels.receipt", (params) => receipt(params, state));
    model.bind(WS, GEN);
    await flush();
    await model.select(CH);
    expect(client.calls.find((call) => call.method === "workspace.channels.receipt")?.params).toMatchObject({ channelId: CH, requestId: "id-1" });
    expect(model.getSnapshot().pending?.state ?? null).toBe(open);
    expect(model.getSnapshot().error).toBe(error);
    expect(model.getSnapshot().draft).toBe(draft);
    expect(client.count("workspace.channels.send")).toBe(0);
    expect(saved(storage).pending[CH] === undefined).toBe(open === null);
    if (open === null) {
      model.setDraft("next");
      void model.send(MEMBERS);
      await flush(2);
      expect(client.count("workspace.channels.send")).toBe(1);
    }
  });

  it("settles a send of an earlier generation in that generation's saved state only", async () => {
    const storage = memoryStorage();
    const keyOf = (generation: string) => `${STORE_PREFIX}${JSON.stringify([WS, generation])}`;
    const { client, model } = await opened(channelConversation(), { storage });
    storage.items.set(
      keyOf(GEN_2),
      JSON.stringify({ schemaVersion: 1, workspaceId: WS, generation: GEN_2, selectedChannelId: CH, recipients: {}, pending: { [CH]: { requestId: "old-open", recipientIds: [] } }, creation: null }),
    );
    model.setDraft("Hello");
    const sent = model.send(MEMBERS);
    await flush(2);
    const call = client.next("workspace.channels.send");
    model.bind(WS, GEN_2);
    call.resolve(acceptance(call.params));
    await sent;
    expect(JSON.parse(storage.items.get(keyOf(GEN))!).pending).toEqual({});
    expect(JSON.parse(storage.items.get(keyOf(GEN_2))!).pending).toEqual({ [CH]: { requestId: "old-open", recipientIds: [] } });
  });

  it("answers a colleague's question with the draft when that colleague alone is chosen", async () => {
    const { client, model } = await opened(channelConversation({ questions: [question(AG_2, "q-1")] }));
    model.setRecipients([AG_2]);
    model.setDraft("Friday");
    const done = model.submitDraft([AG_2]);
    await flush(2);
    const call = client.next("workspace.channels.answer");
    expect(call.params).toMatchObject({ channelId: CH, message: "Friday", agentId: AG_2, questionId: "q-1" });
    call.resolve(acceptance(call.params));
    await done;
    expect(model.getSnapshot()).toMatchObject({ draft: "", pending: null });
  });

  it.each([
    ["two colleagues are asking", [question(AG_2, "q-1"), question(AG_3, "q-2")], MEMBERS, "Friday", CHANNEL_ERROR.pickOne],
    ["the draft is /continue", [question(AG_2, "q-1")], [AG_2], " /continue ", CHANNEL_ERROR.answerRequired],
    ["the resume budget is refused", [question(AG_2, "q-1", { resumeAdmission: { allowed: false } })], [AG_2], "Friday", CHANNEL_ERROR.resumeBudget],
  ])("sends nothing when %s", async (_, questions, chosen, draft, error) => {
    const { client, model } = await opened(channelConversation({ questions }));
    model.setDraft(draft);
    await model.submitDraft(chosen);
    expect(model.getSnapshot().error).toBe(error);
    expect(methods(client).filter((name) => name.endsWith(".send") || name.endsWith(".answer"))).toEqual([]);
  });

  it("keeps the draft when an option is picked on a question card", async () => {
    const { client, model } = await opened(channelConversation({ questions: [question(AG_2, "q-1")] }));
    model.setDraft("Friday");
    const done = model.answer(AG_2, "q-1", "Friday");
    await flush(2);
    const call = client.next("workspace.channels.answer");
    call.resolve(acceptance(call.params));
    await done;
    expect(model.getSnapshot().draft).toBe("Friday");
  });
});

describe("the reply queue", () => {
  it("refuses a sixth message with the queue-full notice and sends nothing", async () => {
    const { client, model } = await opened(queued(5, { state: "running" }));
    model.setDraft("one more");
    await model.submitDraft(MEMBERS);
    expect(model.getSnapshot().error).toBe(CHANNEL_ERROR.queueFull);
    expect(client.count("workspace.channels.send")).toBe(0);
  });

  it.each([
    [{ queued: true, position: 2 }, null, 2],
    [{ queued: true, position: 6 }, "unknown", null],
    [{ queued: "yes", position: 1 }, "unknown", null],
    [{}, "unknown", null],
  ])("an acceptance %j while replies run leaves the send %s", async (change, open, position) => {
    const { client, model } = await opened(queued(1, { state: "running" }));
    client.handlers.set("workspace.channels.snapshot", () =>
      queued(2, { revision: 6, state: "running", turns: [{ id: "t-0", state: "queued", replies: [] }, { id: "id-1", state: "queued", replies: [] }] }),
    );
    model.setDraft("later");
    const done = model.submitDraft(MEMBERS);
    await flush(2);
    const call = client.next("workspace.channels.send");
    call.resolve(acceptance(call.params, change));
    await done;
    await flush();
    expect(model.getSnapshot().pending?.state ?? null).toBe(open);
    expect(model.getSnapshot().queuedPosition).toBe(position);
  });

  it("keeps an unconfirmed queue action until a snapshot settles it", async () => {
    const { client, model } = await opened(queued(2, { queueNeedsResume: true }));
    const done = model.clearQueue();
    await flush(2);
    client.next("workspace.channels.clearQueue").reject(silence());
    await done;
    expect(model.getSnapshot()).toMatchObject({ queueUnknown: true, error: CHANNEL_ERROR.queueUnknown });
    await model.resumeQueue();
    expect(client.count("workspace.channels.resumeQueue")).toBe(0);
    client.handlers.set("workspace.channels.snapshot", () => queued(0, { revision: 6 }));
    await model.verifyQueue();
    expect(model.getSnapshot()).toMatchObject({ queueUnknown: false, error: "", channel: { pendingCount: 0 } });
  });
});

describe("asking a colleague that passed", () => {
  const passedTurn = (text: string) =>
    channelConversation({
      messages: [userMessage("t-1", text)],
      turns: [{ id: "t-1", state: "completed", origin: "user", replies: [reply(AG_2, "passed"), reply(AG_3, "completed")] }],
    });
  const context = (model: ChannelModel) => ({ scope: model.getSnapshot().scope, channelId: CH, historyAnchor: null });

  it("quotes a long earlier text up to exactly 4,000 units with full-width at signs", async () => {
    const earlier = "@Jun ".padEnd(5000, "x");
    const { client, model } = await opened(passedTurn(earlier));
    model.setDraft("my draft");
    void model.speakPassed("t-1", AG_2, "Please add your view:", context(model));
    await flush(2);
    const call = client.next("workspace.channels.send");
    const message = call.params.message as string;
    expect(message).toHaveLength(4000);
    expect(message.startsWith(`@${AG_2} Please add your view:\n\n＠Jun x`)).toBe(true);
    expect(message.endsWith("…")).toBe(true);
    expect(call.params.recipientIds).toEqual([AG_2]);
    call.resolve(acceptance(call.params));
    await flush();
    expect(model.getSnapshot().draft).toBe("my draft");
  });

  it.each([
    ["a colleague that replied", AG_3, "Please add:"],
    ["an ask with an at sign", AG_2, "ask @Jun"],
    ["an ask with a line break", AG_2, "one\ntwo"],
    ["an ask of 201 units", AG_2, "a".repeat(201)],
  ])("sends nothing for %s", async (_, agentId, ask) => {
    const { client, model } = await opened(passedTurn("Plan"));
    await model.speakPassed("t-1", agentId, ask, context(model));
    expect(client.count("workspace.channels.send")).toBe(0);
  });
});

describe("proactive reply preferences", () => {
  async function withAutonomy() {
    const entry = channelEntry({ autonomy: autonomy() });
    const context = setup();
    context.client.handlers.set("workspace.channels.list", () => catalog({}, [entry]));
    context.client.handlers.set("workspace.channels.select", () => channelConversation({}, entry));
    context.model.bind(WS, GEN);
    await flush();
    await context.model.select(CH);
    return { ...context, at: { scope: context.model.getSnapshot().scope, channelId: CH } };
  }

  it("returns true without a request when nothing changes, and refuses ambient", async () => {
    const { client, model, at } = await withAutonomy();
    expect(await model.updateAutonomy({ mode: "mention" }, at)).toBe(true);
    expect(await model.updateAutonomy({ mode: "ambient" }, at)).toBe(false);
    expect(client.count("workspace.channels.update")).toBe(0);
  });

  it("leaves a write unknown when the receipt's revision is lower than expected, and blocks the next one", async () => {
    const { client, model, at } = await withAutonomy();
    const off = autonomy({ mode: "off" });
    client.handlers.set("workspace.channels.update", () => catalog({ revision: 1 }, [channelEntry({ autonomy: off })]));
    expect(await model.updateAutonomy({ mode: "off" }, at)).toBe(false);
    expect(model.getSnapshot()).toMatchObject({ autonomyUnknown: true, error: CHANNEL_ERROR.autonomyUnknown });
    expect(await model.updateAutonomy({ mutedAgentIds: [AG_2] }, at)).toBe(false);
    expect(client.count("workspace.channels.update")).toBe(1);
  });

  it("saves a change with the unchanged name and members", async () => {
    const { client, model, at } = await withAutonomy();
    const paused = autonomy({ pausedUntil: "2026-01-01T00:30:00.000Z" });
    client.handlers.set("workspace.channels.update", () => catalog({ revision: 3 }, [channelEntry({ autonomy: paused })]));
    client.handlers.set("workspace.channels.snapshot", () => channelConversation({ revision: 6 }, channelEntry({ autonomy: paused })));
    expect(await model.updateAutonomy({ pausedUntil: "2026-01-01T00:30:00.000Z" }, at)).toBe(true);
    const sent = client.calls.find((call) => call.method === "workspace.channels.update")!.params;
    expect(sent).toMatchObject({ channelId: CH, name: "Launch", memberIds: MEMBERS, expectedRevision: 2, autonomy: paused });
  });
});
