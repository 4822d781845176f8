import { describe, expect, it } from "vitest";
import { mergeCollaborationMessages } from "./mergeMessages";
import { flush, member, message, ok, refused, scriptedCollaboration } from "./testing/scriptedCollaboration";

const members = (from: number, count: number) => Array.from({ length: count }, (_, i) => member(`p${String(from + i).padStart(5, "0")}`));
const messages = (from: number, count: number) => Array.from({ length: count }, (_, i) => message(`m${from + i}`, String(from + i)));

describe("the member roster", () => {
  it("holds at most 1,000 members and then asks for no further page", async () => {
    const { model, handlers, open, callsOf } = scriptedCollaboration();
    handlers.members = (params) => ok({ workspaceId: params.workspaceId, members: members(params.cursor ? 600 : 0, 600), nextCursor: params.cursor ? "c3" : "c2" });
    await open();
    await model.loadMembers(true);
    expect(model.getSnapshot().members).toMatchObject({ phase: "ready", limited: true, nextCursor: "c3" });
    expect(model.getSnapshot().members.items).toHaveLength(1000);
    await model.loadMembers(true);
    expect(callsOf("members")).toHaveLength(2);
  });

  it.each([
    ["the engine says MEMBERS_STALE", () => refused("MEMBERS_STALE")],
    ["a further page returns the cursor it was given", () => ok({ workspaceId: "w1", members: members(5, 1), nextCursor: "c2" })],
  ])("empties the roster with MEMBERS_STALE when %s", async (_case, further) => {
    const { model, handlers, open } = scriptedCollaboration();
    handlers.members = (params) => (params.cursor ? further() : ok({ workspaceId: "w1", members: members(0, 2), nextCursor: "c2" }));
    await open();
    model.setDraft("kept");
    await model.loadMembers(true);
    expect(model.getSnapshot().members).toEqual({ phase: "error", items: [], nextCursor: null, error: "MEMBERS_STALE", limited: false });
    expect(model.getSnapshot()).toMatchObject({ phase: "ready", draft: "kept" });
  });
});

describe("channel history", () => {
  it("holds at most 500 messages and then only marks the limit", async () => {
    const { model, handlers, open, callsOf } = scriptedCollaboration();
    handlers.history = (params) =>
      params.before === undefined
        ? ok({ workspaceId: "w1", channelId: "c1", messages: messages(301, 300), nextBefore: "301" })
        : ok({ workspaceId: "w1", channelId: "c1", messages: messages(1, 300), nextBefore: "1" });
    await open();
    await model.loadHistory(true);
    const { messages: held, history } = model.getSnapshot();
    expect(held).toHaveLength(500);
    expect(held[0]!.id).toBe("m101");
    expect(history).toMatchObject({ phase: "ready", limited: true });
    await model.loadHistory(true);
    expect(callsOf("history")).toHaveLength(2);
  });

  it("HISTORY_STALE from the engine clears the messages and the paging", async () => {
    const { model, handlers, open } = scriptedCollaboration();
    handlers.history = (params) => (params.before ? refused("HISTORY_STALE") : ok({ workspaceId: "w1", channelId: "c1", messages: messages(5, 2), nextBefore: "5" }));
    await open();
    await model.loadHistory(true);
    expect(model.getSnapshot()).toMatchObject({ messages: [], history: { phase: "error", error: "HISTORY_STALE", nextBefore: null } });
  });

  it("a page that returns its own before cursor is HISTORY_STALE", async () => {
    const { model, handlers, open } = scriptedCollaboration();
    handlers.history = () => ok({ workspaceId: "w1", channelId: "c1", messages: messages(5, 2), nextBefore: "5" });
    await open();
    await model.loadHistory(true);
    expect(model.getSnapshot().history).toMatchObject({ phase: "error", error: "HISTORY_STALE" });
  });

  it("a page holding a message of another channel fails with SCOPE_CHANGED", async () => {
    const { model, handlers, open } = scriptedCollaboration();
    handlers.history = () => ok({ workspaceId: "w1", channelId: "c1", messages: [message("x", "1", "c2")], nextBefore: null });
    await open();
    expect(model.getSnapshot()).toMatchObject({ error: "SCOPE_CHANGED", phase: "error", messages: [] });
  });
});

describe("mergeCollaborationMessages", () => {
  const ids = (list: ReturnType<typeof mergeCollaborationMessages>) => list.map((entry) => entry.id);
  it.each([
    ["numeric sequence order: 10 after 9", [message("a", "10")], [message("b", "9")], false, ["b", "a"]],
    ["arrival order when a sequence is missing", [message("a", "10")], [message("b")], false, ["a", "b"]],
    ["arrival order when a sequence has a leading zero", [message("a", "10")], [message("b", "09")], true, ["b", "a"]],
    ["older pages in front", [message("a")], [message("b")], true, ["b", "a"]],
    ["19-digit sequences exactly", [message("a", "9223372036854775807")], [message("b", "9223372036854775806")], false, ["b", "a"]],
  ])("%s", (_case, existing, incoming, older, expected) => {
    expect(ids(mergeCollaborationMessages(existing, incoming, older))).toEqual(expected);
  });

  it("keeps one record per id, at its first place with the later content", () => {
    const merged = mergeCollaborationMessages([message("a"), message("b")], [{ ...message("a"), body: "edited" }], false);
    expect(merged.map((entry) => [entry.id, entry.body])).toEqual([["a", "edited"], ["b", "body b"]]);
  });

  it("keeps the last 500", () => {
    const merged = mergeCollaborationMessages(messages(1, 400), messages(401, 200), false);
    expect([merged.length, merged[0]!.id, merged.at(-1)!.id]).toEqual([500, "m101", "m600"]);
  });
});

describe("sync", () => {
  it("adds created channels and the selected channel's messages, and reads on from the new cursor", async () => {
    const { model, handlers, open, callsOf } = scriptedCollaboration();
    await open();
    handlers.sync = () =>
      ok({
        workspaceId: "w1",
        cursor: "s3",
        hasMore: true,
        events: [
          { type: "channel.created", channel: { id: "c3", displayName: "ops" } },
          { type: "message.created", message: message("here", "7", "c1") },
          { type: "message.created", message: message("elsewhere", "8", "c2") },
          { type: "message.created", message: message("unknown", "9", "c9") },
        ],
      });
    await model.sync();
    await model.sync();
    const state = model.getSnapshot();
    expect(state.bootstrap?.channels.map((channel) => channel.id)).toEqual(["c1", "c2", "c3"]);
    expect(state.messages.map((entry) => entry.id)).toEqual(["here"]);
    expect(state).toMatchObject({ hasMore: true, syncing: false });
    expect(callsOf("sync").map((params) => params.cursor)).toEqual(["s0", "s3"]);
  });

  it("without history support keeps every known channel's messages", async () => {
    const { model, handlers, open, support } = scriptedCollaboration();
    support.history = false;
    await open();
    handlers.sync = () => ok({ workspaceId: "w1", cursor: "s2", hasMore: false, events: [{ type: "m", message: message("b", "2", "c2") }, { type: "m", message: message("a", "1", "c1") }] });
    await model.sync();
    expect(model.getSnapshot().messages.map((entry) => entry.id)).toEqual(["a", "b"]);
    expect(model.getSnapshot().history.phase).toBe("unsupported");
  });

  it("runs once at a time per selection", async () => {
    const { model, open, callsOf } = scriptedCollaboration();
    await open();
    await Promise.all([model.sync(), model.sync()]);
    await flush();
    expect(callsOf("sync")).toHaveLength(1);
  });
});
