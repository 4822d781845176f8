import { describe, expect, it } from "vitest";
import { bindRevision, canDispatch, feishuPreset, mailboxGate, MAILBOX_METHODS, outboxActions, parentCandidates, readConnections, readOutbox, readTasks, reviewActions, sendingMailboxes, splitAddresses } from "./mailbox";

describe("the mailbox gate", () => {
  it.each([
    ["personal", () => true, "personal"],
    [undefined, () => true, "personal"],
    ["organization", () => true, "open"],
    ["organization", (method: string) => method !== "mail.runtime.status", "update"],
    ["organization", (method: string) => method !== "desk.taskbus.request", "update"],
  ] as const)("%s", (kind, supports, gate) => {
    expect(mailboxGate(kind, supports)).toBe(gate);
  });
  it("needs all four methods", () => expect(MAILBOX_METHODS).toHaveLength(4));
});

describe("the revision a bind names", () => {
  const connections = readConnections([
    { id: "m1", mailbox: "ops@x.com", revision: 4 },
    { id: "m2", mailbox: "sales@x.com", revision: 9 },
  ]);
  it.each([
    ["Ops@X.com", 4],
    ["  SALES@x.COM ", 9],
    ["new@x.com", 0],
  ])("%j", (typed, revision) => {
    expect(bindRevision(connections, typed)).toBe(revision);
  });

  it("offers the Feishu preset only with both hosts set by the build", () => {
    expect(feishuPreset({ imap: "imap.example", smtp: "" })).toBeNull();
    expect(feishuPreset({ imap: "imap.example", smtp: "smtp.example" })).toMatchObject({ imapPort: 993, smtpPort: 465, imapSecurity: "tls" });
  });
});

describe("dispatching, review, release and close", () => {
  it.each([
    ["Trace", "a", "b", true],
    ["Trace", "a", "a", false],
    ["Trace", "a", "", false],
    ["   ", "a", "b", false],
  ])("title %j worker %j reviewer %j", (title, worker, reviewer, allowed) => {
    expect(canDispatch(title, worker, reviewer)).toBe(allowed);
  });

  const task = (kind: string, state: string) => readTasks([{ id: "t", kind, state }])[0]!;
  const result = [{ summary: "s", evidence: "e", hash: "h" }];
  it.each([
    ["a task in review with a note", task("task", "review"), result, "why", { accept: true, reject: true, release: false, close: false }],
    ["a task in review without a note", task("task", "review"), result, " ", { accept: true, reject: false }],
    ["a task in review without results", task("task", "review"), [], "why", { accept: false, reject: false }],
    ["an open ticket", task("feedback", "open"), [], "", { release: true, close: false }],
    ["an open task", task("task", "open"), [], "", { release: false }],
    ["a ticket awaiting verification", task("feedback", "waiting_verification"), [], "", { close: true, closeReady: false }],
    ["the same with a note", task("feedback", "waiting_verification"), [], "verified", { close: true, closeReady: true }],
  ] as const)("%s", (_, record, results, note, expected) => {
    expect(reviewActions(record, results, note)).toMatchObject(expected);
  });

  it("offers only unfinished items as parents", () => {
    const tasks = readTasks(["open", "review", "done", "cancelled", "waiting_verification"].map((state) => ({ id: state, state })));
    expect(parentCandidates(tasks).map((entry) => entry.id)).toEqual(["open", "review"]);
  });
});

describe("the task outbox", () => {
  const message = (state: string) => readOutbox([{ id: "m", state, body: { subject: "s", to: ["a@x.com"] }, revision: 1 }])[0]!;
  it.each([
    ["draft", "", { confirm: true, cancel: true, resolve: false }],
    ["queued", "", { confirm: false, cancel: true, resolve: false }],
    ["sent", "", { confirm: false, cancel: false, resolve: false }],
    ["unknown", "  ", { resolve: true, resolveReady: false }],
    ["unknown", "SMTP log line 42", { resolve: true, resolveReady: true }],
  ])("%s with evidence %j", (state, evidence, expected) => {
    expect(outboxActions(message(state), evidence)).toMatchObject(expected);
  });

  it("splits recipients at commas without empties", () => {
    expect(splitAddresses(" a@x.com, ,b@x.com ,")).toEqual(["a@x.com", "b@x.com"]);
  });

  it("sends only from this member's or, for an administrator, the company's open mailboxes of the project", () => {
    const connections = readConnections([
      { id: "mine", ownerMemberId: "me", ownership: "personal", projectId: "p", allowReplies: true, transport: "imap-smtp" },
      { id: "company", ownerMemberId: "boss", ownership: "company", projectId: "p", allowReplies: true, transport: "imap-smtp" },
      { id: "paused", ownerMemberId: "me", projectId: "p", allowReplies: true, transport: "imap-smtp", paused: true },
      { id: "no-replies", ownerMemberId: "me", projectId: "p", allowReplies: false, transport: "imap-smtp" },
      { id: "elsewhere", ownerMemberId: "me", projectId: "q", allowReplies: true, transport: "imap-smtp" },
    ]);
    expect(sendingMailboxes(connections, "me", false, "p").map((entry) => entry.id)).toEqual(["mine"]);
    expect(sendingMailboxes(connections, "me", true, "p").map((entry) => entry.id)).toEqual(["mine", "company"]);
  });
});
