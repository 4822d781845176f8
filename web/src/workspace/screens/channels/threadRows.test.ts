import { describe, expect, it } from "vitest";
import { readConversation } from "../../model/channels/channelRecords";
import { channelConversation, GEN, reply, replyMessage, userMessage, WS, CH } from "../../testing/channelRecords";
import { AG_2, AG_3 } from "../../testing/workspaceRecords";
import { applyMention, mentionQuery, mentionSuggestions } from "./mentions";
import { historyPage, threadRows, type ChannelThreadRow } from "./threadRows";

const rowsOf = (change: Record<string, unknown>) => threadRows(readConversation(channelConversation(change), WS, GEN, CH));
const kinds = (rows: ChannelThreadRow[]) => rows.map((row) => (row.kind === "group" ? `group:${row.group.displayName}` : row.kind));
const turn = (id: string, replies: unknown[], change: Record<string, unknown> = {}) => ({ id, state: "completed", origin: "user", replies, ...change });

describe("thread rows", () => {
  it("orders a turn: the user, then colleagues in reply order, then notes", () => {
    const rows = rowsOf({
      messages: [replyMessage("t1", AG_3, "second"), userMessage("t1", "Plan"), replyMessage("t1", AG_2, "first")],
      turns: [
        turn("t1", [reply(AG_2, "completed"), reply(AG_3, "failed")]),
        turn("t2", [reply(AG_2, "queued")], { state: "queued" }),
        turn("t3", [reply(AG_2, "queued")], { state: "queued" }),
      ],
    });
    expect(kinds(rows)).toEqual(["group:You", "group:Mira", "group:Jun", "failure", "queued", "queued"]);
    expect(rows.filter((row) => row.kind === "queued").map((row) => (row as { number: number }).number)).toEqual([1, 2]);
    expect(rows[0]!.id).toBe(JSON.stringify(["t1", "message", "m-t1"]));
  });

  it("keeps the first of two messages with one id in different turns, and the last within one turn and speaker", () => {
    const rows = rowsOf({
      messages: [userMessage("t1", "first", "same"), userMessage("t2", "other turn", "same"), replyMessage("t1", AG_2, "a", "r"), replyMessage("t1", AG_2, "b", "r")],
      turns: [turn("t1", [reply(AG_2, "completed")]), turn("t2", [])],
    });
    const texts = rows.flatMap((row) => (row.kind === "group" ? row.group.history.map((m) => m.content ?? m.text) : []));
    expect(texts).toEqual(["first", "b"]);
  });

  it("hides a passed colleague's messages and lists it with the pass reason", () => {
    const rows = rowsOf({
      messages: [userMessage("t1", "Plan"), replyMessage("t1", AG_2, "hidden")],
      turns: [turn("t1", [reply(AG_2, "passed"), reply(AG_3, "completed")])],
    });
    expect(kinds(rows)).toEqual(["group:You", "passed"]);
  });

  it("names a waking colleague without a reply in the turn by its raw id", () => {
    const stranger = "ag_99999999-aaaa-4aaa-8aaa-999999999999";
    const rows = rowsOf({
      messages: [userMessage("t1", "Plan")],
      turns: [turn("t1", [reply(AG_3, "queued", { wokenBy: stranger })])],
    });
    expect(rows[1]).toMatchObject({ kind: "woken", name: "Jun", by: stranger, queued: true });
  });
});

describe("history pages", () => {
  const rows = Array.from({ length: 250 }, (_, index) => ({ kind: "queued", id: `r${index + 1}`, turnId: "t", number: index }) as ChannelThreadRow);

  it("pages back from the latest 100 rows and forward again", () => {
    const latest = historyPage(rows, null);
    expect(latest).toMatchObject({ start: 150, end: 250, total: 250, hasOlder: true, hasNewer: false, anchor: null, newer: null });
    const middle = historyPage(rows, latest.older);
    expect(middle).toMatchObject({ start: 50, end: 150, hasNewer: true, newer: null });
    const first = historyPage(rows, middle.older);
    expect(first).toMatchObject({ start: 0, end: 50, hasOlder: false, older: null, hasNewer: true, newer: "r150" });
    expect(historyPage(rows, "gone")).toMatchObject({ start: 150, anchor: null });
    expect(() => historyPage(rows, null, 0)).toThrow("Invalid history page size");
  });
});

describe("mentions", () => {
  const members = [
    { agentId: AG_2, displayName: "Emma" },
    { agentId: AG_3, displayName: "Mira" },
  ];

  it.each([
    ["hi @ma", "ma", ["Emma"]],
    ["@", "", ["Emma", "Mira"]],
    ["mail@ma", null, []],
    ["hi @ma x", null, []],
  ])("%j offers %j", (draft, query, names) => {
    expect(mentionQuery(draft)).toBe(query);
    expect(query === null ? [] : mentionSuggestions(query, members).map((m) => m.displayName)).toEqual(names);
  });

  it("replaces the typed fragment with the full name and a space", () => {
    expect(applyMention("ask @em", "Emma")).toBe("ask @Emma ");
  });
});
