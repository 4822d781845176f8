import { describe, expect, it } from "vitest";
import { EngineRequestError } from "../../engine/errors";
import { isCompanyAccessFailure, personalWorkspace } from "./companyAccess";
import { ConversationsModel, type ConversationClient, type ListedConversation } from "./ConversationsModel";
import type { SpaceLookup } from "./conversationSpace";

const history = { history: [{ role: "user", text: "hi", attachments: [{ kind: "file", name: "a.txt" }] }, { role: "assistant", text: "hello" }] };

function setup(options: { fail?: Record<string, Error>; methods?: string[]; features?: string[]; confirm?: boolean; mayLeave?: boolean; directory?: SpaceLookup } = {}) {
  const calls: string[] = [];
  const respond = (method: string, answer: unknown = {}) => {
    calls.push(method);
    const failure = options.fail?.[method];
    return failure ? Promise.reject(failure) : Promise.resolve(answer);
  };
  const client: ConversationClient = {
    supports: (method) => (options.methods ?? ["session.history"]).includes(method),
    supportsFeature: (name) => (options.features ?? []).includes(name),
    createSession: (params) => respond(`create ${JSON.stringify(params)}`, { sessionId: "new" }),
    resumeSession: () => respond("session.resume", { ...history, task: { status: "waiting", taskId: "t" } }),
    readSession: () => respond("session.history", { ...history, spaceId: "personal" }),
    forkSession: () => respond("session.fork", { sessionId: "forked", history: history.history }),
    renameSession: () => respond("session.rename"),
    archiveSession: () => respond("session.archive"),
    deleteSession: () => respond("session.delete"),
  };
  const sessions: ListedConversation[] = [
    { id: "s1", cwd: "/p", spaceId: "personal" },
    { id: "c1", cwd: "/c", spaceId: "org:acme" },
  ];
  const selections: (string | null)[] = [];
  const lapsed: string[] = [];
  let selected: string | null = null;
  const model = new ConversationsModel({
    client: () => client,
    locale: () => "en",
    sessions: () => sessions,
    directory: () => options.directory ?? { activeId: "personal", spaces: [{ id: "personal" }, { id: "org:acme", kind: "organization", accessState: "valid" }] },
    selected: () => selected,
    select: (id) => {
      selected = id;
      selections.push(id);
    },
    reloadSessions: async () => void calls.push("session.list"),
    lapseSpace: (id) => void lapsed.push(id),
    confirm: () => options.confirm ?? true,
    mayLeave: () => options.mayLeave ?? true,
    text: (key) => `[${key}]`,
  });
  return { model, calls, selections, lapsed, select: (id: string) => (selected = id) };
}

describe("opening conversations", () => {
  it("resumes once, builds the transcript and selects it", async () => {
    const { model, calls, selections } = setup();
    await model.openSession("s1");
    await model.openSession("s1");
    expect(calls).toEqual(["session.resume"]);
    expect(selections).toEqual(["s1", "s1"]);
    expect(model.view("s1")).toMatchObject({ resumed: true, readOnly: null, task: { state: "waiting" } });
    expect(model.view("s1")?.items).toEqual([
      { kind: "user", text: "hi", attachments: [{ kind: "file", name: "a.txt" }] },
      { kind: "text", text: "hello" },
    ]);
  });

  it("opens read-only from the history when resuming fails", async () => {
    const { model, calls } = setup({ fail: { "session.resume": new Error("session is locked") } });
    await model.openSession("s1");
    expect(calls).toEqual(["session.resume", "session.history"]);
    expect(model.view("s1")).toMatchObject({ readOnly: "session is locked", resumed: false });
    expect(model.getSnapshot().errorText).toBe("");
  });

  it("shows both failures when the history cannot be read either", async () => {
    const { model } = setup({ fail: { "session.resume": new Error("a"), "session.history": new Error("b") } });
    await model.openSession("s1");
    expect(model.getSnapshot().errorText).toBe("a\nb");
  });

  it("names the other Space instead of opening its conversation", async () => {
    const { model, calls } = setup();
    await model.openSession("c1");
    expect(calls).toEqual([]);
    expect(model.getSnapshot().errorText).toBe("[sessionOtherSpaceError]");
  });

  it("a company-access refusal marks the conversation read-only and its Space lapsed", async () => {
    const refusal = new EngineRequestError("Organization access expired for this workspace", -32001);
    const { model, lapsed } = setup({
      fail: { "session.resume": refusal },
      directory: { activeId: "org:acme", spaces: [{ id: "org:acme", kind: "organization", accessState: "valid" }] },
    });
    await model.openSession("c1");
    expect(lapsed).toEqual(["org:acme"]);
    expect(model.view("c1")?.readOnly).toMatch(/^Company access expired/);
  });
});

describe("conversation actions", () => {
  it("starts a topic with the agent and no agentRef for the main agent", async () => {
    const { model, calls, selections } = setup();
    expect(await model.startConversation("/p", "global:mira")).toBe("new");
    await model.startConversation(null, "main");
    expect(calls).toEqual(['create {"cwd":"/p","agentRef":"global:mira"}', "session.list", "create {}", "session.list"]);
    expect(selections).toEqual(["new", "new"]);
  });

  it("refuses to start in a company Space whose access lapsed", async () => {
    const { model, calls } = setup({ directory: { activeId: "org:acme", spaces: [{ id: "org:acme", kind: "organization", accessState: "expired" }] } });
    expect(await model.startConversation("/c", null)).toBeNull();
    expect(calls).toEqual([]);
    expect(model.getSnapshot().errorText).toMatch(/^This company access is unavailable/);
  });

  it("a failed archive keeps the conversation and its state and shows the error", async () => {
    const { model, calls, select, selections } = setup({ fail: { "session.archive": new Error("disk full") } });
    await model.openSession("s1");
    select("s1");
    await model.archiveConversation("s1");
    expect(calls).toEqual(["session.resume", "session.archive"]);
    expect(model.view("s1")).not.toBeNull();
    expect(selections).toEqual(["s1"]);
    expect(model.getSnapshot().errorText).toBe("Could not archive the conversation: disk full");
  });

  it("an archive forgets the conversation and reloads the list", async () => {
    const { model, calls, select, selections } = setup();
    await model.openSession("s1");
    select("s1");
    await model.archiveConversation("s1");
    expect(calls).toEqual(["session.resume", "session.archive", "session.list"]);
    expect(model.view("s1")).toBeNull();
    expect(selections.at(-1)).toBeNull();
  });

  it.each([
    ["a failed delete keeps everything", { fail: { "session.delete": new Error("busy") } }, ["session.resume", "session.delete"], true],
    ["a declined delete sends nothing", { confirm: false }, ["session.resume"], true],
    ["a delete forgets the conversation", {}, ["session.resume", "session.delete", "session.list"], false],
  ])("%s", async (_, options, calls, kept) => {
    const run = setup(options);
    await run.model.openSession("s1");
    await run.model.deleteConversation("s1");
    expect(run.calls).toEqual(calls);
    expect(run.model.view("s1") !== null).toBe(kept);
  });

  it("a failed rename keeps the field open with the message for its row, not the error line", async () => {
    const { model } = setup({ fail: { "session.rename": new Error("x".repeat(300)) } });
    expect(await model.renameConversation("s1", "  New  ")).toBe(`Rename failed: ${"x".repeat(180)}`);
    expect(model.getSnapshot().errorText).toBe("");
    expect(await model.renameConversation("s1", "   ")).toBeNull();
  });

  it("a refused leave starts and forks nothing", async () => {
    const { model, calls, selections } = setup({ mayLeave: false });
    expect(await model.startConversation("/p", "main")).toBeNull();
    expect(await model.forkConversation("s1")).toBeNull();
    expect([calls, selections]).toEqual([[], []]);
  });

  it("a fork opens with the returned history", async () => {
    const { model, selections } = setup();
    expect(await model.forkConversation("s1")).toBe("forked");
    expect(model.view("forked")?.items).toHaveLength(2);
    expect(selections).toEqual(["forked"]);
  });
});

describe("company access and the personal workspace", () => {
  it.each([
    [new Error("Organization access was revoked"), true],
    [new Error("company credential: HTTP 403"), true],
    [new Error("company policy rejected the request"), true],
    [new EngineRequestError("Organization connection unavailable", -32001), true],
    [new EngineRequestError("Organization connection unavailable", -32000), false],
    [new Error("access expired"), false],
  ])("%s is a company-access failure: %s", (error, expected) => {
    expect(isCompanyAccessFailure(error)).toBe(expected);
  });

  it.each([
    ["/home/ana", "/home/ana/.tavo/workspace"],
    ["/home/ana/", "/home/ana/.tavo/workspace"],
    ["~", null],
    ["", null],
    [null, null],
  ])("home %j gives %j", (home, expected) => {
    expect(personalWorkspace(home)).toBe(expected);
  });
});
