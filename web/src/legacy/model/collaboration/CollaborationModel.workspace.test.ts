import { describe, expect, it } from "vitest";
import { initialCollaborationState } from "./collaborationState";
import { bootstrapOf, deferred, flush, ok, refused, scriptedCollaboration } from "./testing/scriptedCollaboration";

describe("hard and other failure codes", () => {
  it.each(["AUTH_REQUIRED", "SCOPE_CHANGED", "ACCESS_CHANGED"])("%s hides the view, keeps the draft and the unconfirmed send for the same identity only", async (code) => {
    const { model, handlers, open } = scriptedCollaboration();
    await open();
    model.selectChannel("c2");
    model.setDraft("kept for later");
    model.selectChannel("c1");
    const held = deferred();
    handlers.send = () => held.promise;
    model.setDraft("in flight");
    void model.send();
    handlers.sync = () => refused(code);
    await model.sync();
    expect(model.getSnapshot()).toEqual({ ...initialCollaborationState(), error: code, phase: "error" });
    expect(model.hasUnresolvedMutations()).toBe(true);

    // The same account, principal and membership epoch bring both back.
    handlers.sync = (params) => ok({ workspaceId: params.workspaceId, events: [], cursor: params.cursor, hasMore: false });
    await model.loadDirectory();
    await model.selectWorkspace("w1");
    await flush();
    expect(model.getSnapshot().pending).toMatchObject({ body: "in flight", state: "unknown", code: "OUTCOME_UNKNOWN", idempotencyKey: "key-1" });
    model.selectChannel("c2");
    expect(model.getSnapshot().draft).toBe("kept for later");

    // Another membership epoch is another identity: nothing of the last one stays.
    handlers.bootstrap = (params) => ok(bootstrapOf(String(params.workspaceId), { epoch: 2 }));
    await model.selectWorkspace("w2");
    await model.selectWorkspace("w1");
    await flush();
    expect(model.getSnapshot()).toMatchObject({ pending: null, draft: "" });
    model.selectChannel("c2");
    expect(model.getSnapshot().draft).toBe("");
    expect(model.hasUnresolvedMutations()).toBe(false);
  });

  it("another code only sets the error and keeps the view", async () => {
    const { model, handlers, open } = scriptedCollaboration();
    await open();
    handlers.sync = () => refused("PROJECTION_PENDING");
    await model.sync();
    expect(model.getSnapshot()).toMatchObject({ phase: "ready", error: "PROJECTION_PENDING", workspaceId: "w1", channelId: "c1" });
  });
});

describe("the directory", () => {
  it("merges further pages by workspace id, each keeping its first position and its newest record", async () => {
    const { model, handlers, callsOf } = scriptedCollaboration();
    handlers.list = (params) =>
      params.cursor === undefined
        ? ok({ accountScope: "acct", workspaces: [{ workspaceId: "w1" }, { workspaceId: "w2", displayName: "Old" }], nextCursor: "p2" })
        : ok({ accountScope: "acct", workspaces: [{ workspaceId: "w3" }, { workspaceId: "w2", displayName: "New" }], nextCursor: null });
    await model.loadDirectory();
    await model.loadDirectory(true);
    await model.loadDirectory(true);
    expect(model.getSnapshot().directory).toEqual({
      accountScope: "acct",
      workspaces: [{ workspaceId: "w1" }, { workspaceId: "w2", displayName: "New" }, { workspaceId: "w3" }],
      nextCursor: null,
    });
    expect(callsOf("list")).toEqual([{}, { cursor: "p2" }]);
  });

  it("a further page of another account scope fails with SCOPE_CHANGED", async () => {
    const { model, handlers } = scriptedCollaboration();
    handlers.list = (params) => ok({ accountScope: params.cursor ? "someone-else" : "acct", workspaces: [{ workspaceId: "w1" }], nextCursor: params.cursor ? null : "p2" });
    await model.loadDirectory();
    await model.loadDirectory(true);
    expect(model.getSnapshot()).toMatchObject({ error: "SCOPE_CHANGED", phase: "error", directory: null });
  });

  it("a first page of another account drops what the last account wrote", async () => {
    const { model, handlers, open } = scriptedCollaboration();
    await open();
    model.setDraft("from the first account");
    handlers.list = () => ok({ accountScope: "acct-2", workspaces: [{ workspaceId: "w1" }], nextCursor: null });
    await model.loadDirectory();
    expect(model.getSnapshot()).toMatchObject({ workspaceId: null, directory: { accountScope: "acct-2" } });
    await model.selectWorkspace("w1");
    await flush();
    expect(model.getSnapshot().draft).toBe("");
  });

  it("ACCESS_CHANGED when the selected Workspace is gone from the last page", async () => {
    const { model, handlers, open } = scriptedCollaboration();
    await open("w2");
    handlers.list = () => ok({ accountScope: "acct", workspaces: [{ workspaceId: "w1" }], nextCursor: null });
    await model.loadDirectory();
    expect(model.getSnapshot()).toMatchObject({ error: "ACCESS_CHANGED", phase: "error", workspaceId: null });
  });

  it("DIRECTORY_STALE ends the paging and keeps the view and its draft", async () => {
    const { model, handlers, open } = scriptedCollaboration();
    handlers.list = () => ok({ accountScope: "acct", workspaces: [{ workspaceId: "w1" }], nextCursor: "p2" });
    await open();
    model.setDraft("still here");
    handlers.list = () => refused("DIRECTORY_STALE");
    await model.loadDirectory(true);
    expect(model.getSnapshot()).toMatchObject({ error: "DIRECTORY_STALE", phase: "ready", draft: "still here", directory: { nextCursor: null }, directoryBusy: false });
  });
});

describe("selectWorkspace", () => {
  it("turns sends and creations in flight into unknown ones that come back, retryable with the same key, for the same identity", async () => {
    const { model, handlers, open, callsOf } = scriptedCollaboration();
    await open();
    const send = deferred();
    const create = deferred();
    handlers.send = () => send.promise;
    handlers.create = () => create.promise;
    model.setDraft("hello");
    void model.send();
    void model.createChannel("ops", "Operations");
    await model.selectWorkspace("w2");
    await flush();
    // The late answers belong to records that were already given up on.
    send.resolve(ok({ workspaceId: "w1", channelId: "c1", senderPrincipalId: "principal-me", messageId: "m", createdAt: "" }));
    create.resolve(refused("INVALID_INPUT"));
    await flush();
    expect(model.hasUnresolvedMutations()).toBe(true);

    handlers.send = (params) => ok({ workspaceId: params.workspaceId, channelId: params.channelId, senderPrincipalId: "principal-me", messageId: "m1", createdAt: "", sequence: "5" });
    await model.selectWorkspace("w1");
    await flush();
    expect(model.getSnapshot()).toMatchObject({
      pending: { state: "unknown", code: "OUTCOME_UNKNOWN", outcomeUncertain: true, idempotencyKey: "key-1" },
      creation: { state: "unknown", code: "OUTCOME_UNKNOWN", idempotencyKey: "key-2" },
    });
    await model.send(true);
    expect(callsOf("send").map((params) => params.idempotencyKey)).toEqual(["key-1", "key-1"]);
    expect(model.getSnapshot()).toMatchObject({ pending: null, draft: "" });
    expect(model.getSnapshot().messages.map((entry) => entry.id)).toContain("m1");
  });

  it("drops a bootstrap that names another Workspace with SCOPE_CHANGED", async () => {
    const { model, handlers } = scriptedCollaboration();
    handlers.bootstrap = () => ok(bootstrapOf("w9"));
    await model.loadDirectory();
    await model.selectWorkspace("w1");
    expect(model.getSnapshot()).toMatchObject({ error: "SCOPE_CHANGED", phase: "error", workspaceId: null });
  });

  it("a refused bootstrap shows its code in phase error", async () => {
    const { model, handlers } = scriptedCollaboration();
    handlers.bootstrap = () => refused("PROJECTION_PENDING");
    await model.loadDirectory();
    await model.selectWorkspace("w1");
    expect(model.getSnapshot()).toMatchObject({ error: "PROJECTION_PENDING", phase: "error", workspaceId: "w1" });
  });
});
