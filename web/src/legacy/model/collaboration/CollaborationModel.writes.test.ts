import { describe, expect, it } from "vitest";
import { deferred, member, ME, ok, refused, scriptedCollaboration } from "./testing/scriptedCollaboration";

const twelve = Array.from({ length: 12 }, (_, i) => member(`p${String.fromCharCode(108 - i)}`));

describe("setMention", () => {
  it("keeps up to ten humans of the loaded roster, sorted by principal id", async () => {
    const { model, handlers, open } = scriptedCollaboration();
    handlers.members = () => ok({ workspaceId: "w1", members: [...twelve, { principalId: "agent-1", displayName: "Bot", kind: "agent", role: "MEMBER" }], nextCursor: null });
    await open();
    for (const entry of twelve) model.setMention(entry.principalId, true);
    model.setMention("agent-1", true);
    model.setMention("not-listed", true);
    const chosen = model.getSnapshot().draftMentions.map((mention) => mention.principalId);
    expect(chosen).toEqual(["pc", "pd", "pe", "pf", "pg", "ph", "pi", "pj", "pk", "pl"]);
    model.setMention("pc", false);
    expect(model.getSnapshot().draftMentions).toHaveLength(9);
  });

  it("is locked while a send is pending", async () => {
    const { model, handlers, open } = scriptedCollaboration();
    await open();
    handlers.mentioned = () => deferred().promise;
    model.setMention("p2", true);
    model.setDraft("hi @Pat");
    void model.send();
    model.setMention("p3", true);
    model.setMention("p2", false);
    expect(model.getSnapshot().draftMentions).toEqual([{ kind: "human", principalId: "p2" }]);
  });
});

describe("send", () => {
  it.each([
    ["exactly 8,192 bytes of two-byte characters", "é".repeat(4096), 1],
    ["one byte more", `${"é".repeat(4096)}a`, 0],
    ["a blank draft", " \n ", 0],
  ])("%s", async (_case, draft, sent) => {
    const { model, open, callsOf } = scriptedCollaboration();
    await open();
    model.setDraft(draft);
    await model.send();
    expect(callsOf("send")).toHaveLength(sent);
  });

  it.each([
    ["another sender", { senderPrincipalId: "principal-someone-else" }, []],
    ["another channel", { channelId: "c2" }, []],
    ["another Workspace", { workspaceId: "w2" }, []],
    ["other mentions", { mentions: [{ kind: "human", principalId: "p3" }] }, ["p2"]],
  ])("an answer naming %s leaves the send unknown; the retry carries the same key", async (_case, change, mentions) => {
    const { model, handlers, open, callsOf } = scriptedCollaboration();
    await open();
    const first = (params: Record<string, unknown>) =>
      ok({ workspaceId: "w1", channelId: "c1", senderPrincipalId: ME, messageId: "m", createdAt: "", ...(params.mentions ? { mentions: params.mentions } : {}), ...change });
    handlers.send = first;
    handlers.mentioned = first;
    for (const id of mentions) model.setMention(id, true);
    model.setDraft("hello");
    await model.send();
    expect(model.getSnapshot()).toMatchObject({ pending: { state: "unknown", code: "OUTCOME_UNKNOWN", outcomeUncertain: true }, draft: "hello" });
    expect(model.getSnapshot().messages).toEqual([]);
    await model.send();
    handlers.send = handlers.mentioned = (params) => ok({ workspaceId: "w1", channelId: "c1", senderPrincipalId: ME, messageId: "m", createdAt: "", ...(params.mentions ? { mentions: params.mentions } : {}) });
    await model.send(true);
    const keys = [...callsOf("send"), ...callsOf("mentioned")].map((params) => params.idempotencyKey);
    expect(keys).toEqual(["key-1", "key-1"]);
    expect(model.getSnapshot()).toMatchObject({ pending: null, draft: "", draftMentions: [] });
  });

  it("a refused mention target can go back to the draft to check targets", async () => {
    const { model, handlers, open } = scriptedCollaboration();
    await open();
    handlers.mentioned = () => refused("MENTION_TARGET_UNAVAILABLE");
    model.setMention("p2", true);
    model.setDraft("hi");
    await model.send();
    expect(model.getSnapshot()).toMatchObject({ pending: { state: "failed", code: "MENTION_TARGET_UNAVAILABLE" }, error: "MENTION_TARGET_UNAVAILABLE" });
    model.returnMentionToDraft();
    expect(model.getSnapshot()).toMatchObject({ pending: null, error: null, draft: "hi", draftMentions: [{ kind: "human", principalId: "p2" }] });
    expect(model.hasUnresolvedMutations()).toBe(false);
  });

  it("an uncertain send stays uncertain when its retry is refused", async () => {
    const { model, handlers, open } = scriptedCollaboration();
    await open();
    handlers.send = () => refused("OUTCOME_UNKNOWN");
    model.setDraft("hi");
    await model.send();
    handlers.send = () => refused("INVALID_INPUT");
    await model.send(true);
    expect(model.getSnapshot()).toMatchObject({ pending: { state: "unknown", code: "OUTCOME_UNKNOWN" }, error: "OUTCOME_UNKNOWN" });
  });

  it("mentions without mention support send nothing", async () => {
    const { model, open, support, callsOf } = scriptedCollaboration();
    await open();
    model.setMention("p2", true);
    support.mentions = false;
    model.setDraft("hi");
    await model.send();
    expect(model.getSnapshot().error).toBe("UNAVAILABLE");
    expect([...callsOf("send"), ...callsOf("mentioned")]).toEqual([]);
  });
});

describe("createChannel", () => {
  it.each([
    ["ops", true],
    ["product-dev-2", true],
    ["-ops", false],
    ["ops-", false],
    ["ops--dev", false],
    ["Ops", false],
    ["a".repeat(80), true],
    ["a".repeat(81), false],
  ])("slug %s is accepted: %s", async (slug, accepted) => {
    const { model, open, callsOf } = scriptedCollaboration();
    await open();
    await model.createChannel(slug, "Name");
    expect(callsOf("create")).toHaveLength(accepted ? 1 : 0);
  });

  it.each([
    ["OWNER", 1],
    ["ADMIN", 1],
    ["MEMBER", 0],
  ])("a %s may create: %i", async (role, created) => {
    const { model, handlers, open, callsOf } = scriptedCollaboration();
    handlers.bootstrap = (params) => ok({ workspaceId: params.workspaceId, displayName: "W", membership: { principalId: ME, epoch: 1, role }, channels: [{ id: "c1" }], cursor: "s0" });
    await open();
    await model.createChannel("ops", "Operations");
    expect(callsOf("create")).toHaveLength(created);
  });

  it("an unconfirmed creation is retried with its key and then selects the new channel", async () => {
    const { model, handlers, open, callsOf } = scriptedCollaboration();
    await open();
    handlers.create = () => refused("OUTCOME_UNKNOWN");
    await model.createChannel("ops", "Operations");
    expect(model.getSnapshot().creation).toMatchObject({ state: "unknown", code: "OUTCOME_UNKNOWN", slug: "ops" });
    await model.createChannel("other", "Other");
    handlers.create = (params) => ok({ workspaceId: "w1", channel: { id: `c-${String(params.slug)}`, displayName: params.displayName } });
    await model.createChannel("", "", true);
    expect(callsOf("create").map((params) => [params.slug, params.idempotencyKey])).toEqual([
      ["ops", "key-1"],
      ["ops", "key-1"],
    ]);
    expect(model.getSnapshot()).toMatchObject({ creation: null, channelId: "c-ops" });
    expect(model.getSnapshot().bootstrap?.channels.map((channel) => channel.id)).toEqual(["c1", "c2", "c-ops"]);
  });
});
