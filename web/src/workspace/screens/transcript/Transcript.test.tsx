// @vitest-environment happy-dom
import { act } from "react";
import { afterEach, beforeAll, describe, expect, it } from "vitest";
import { loadCatalogues } from "../../../i18n/catalogues";
import { renderDom, settle, textOf, type Rendered } from "../../../testing/renderDom";
import type { HistoryEntry } from "../../core/conversation";
import { validStageReport, type StageReport } from "../../model/runs/stageReport";
import { ATTEMPT_2, event, report } from "../../testing/runRecords";
import { findAllMatches, placeRowMatch, type FindMatch, type RowMatch } from "../../../ui/find/findMatches";
import { Transcript, type TranscriptProps } from "./Transcript";

let rendered: Rendered | null = null;
const opened: string[] = [];

beforeAll(() => loadCatalogues("en", ["ws"]));
afterEach(async () => {
  await rendered?.unmount();
  rendered = null;
  opened.length = 0;
});

async function show(history: HistoryEntry[], change: Partial<TranscriptProps> = {}) {
  rendered = await renderDom(
    <Transcript history={history} agent={null} detailed={false} onOpenAgent={(id) => opened.push(id)} {...change} />,
  );
  return rendered.container;
}

const tool = (name: string, content: string, isError = false) => ({ role: "tool", results: [{ name, content, isError }] }) as unknown as HistoryEntry;
const ask = (tools: string[]) => ({ role: "assistant", text: "", tools }) as unknown as HistoryEntry;
const user = (content: string) => ({ role: "user", content }) as HistoryEntry;
const answer = (text: string) => ({ role: "assistant", text, tools: [] }) as unknown as HistoryEntry;
const created = (agentId?: string) =>
  JSON.stringify({ created: true, humanConfirmed: true, approvalState: "consumed", agent: { ...(agentId ? { agentId } : {}), identity: { displayName: "Coder" } } });

describe("Transcript", () => {
  it("shows a settled creation with a link to the new colleague, and none without an id", async () => {
    const container = await show([user("hire"), ask(["agent_create"]), tool("agent_create", created("ag_new")), ask(["agent_create"]), tool("agent_create", created())]);
    const cards = [...container.querySelectorAll(".transcript-settle-created")];
    expect(cards.map((card) => textOf(card))).toEqual(["✓ Created colleague CoderOpen", "✓ Created colleague Coder"]);
    act(() => cards[0]!.querySelector("button")!.click());
    expect(opened).toEqual(["ag_new"]);
  });

  it("hides successful tool work outside detailed mode and shows every result once one failed", async () => {
    const container = await show([user("go"), ask(["todo_write"]), tool("todo_write", "ok")]);
    expect(container.querySelector(".transcript-execution-block")).toBeNull();
    await rendered!.unmount();
    const long = "x".repeat(12_000);
    const failing = await show([user("go"), ask(["workspace_read", "mystery"]), { role: "tool", results: [{ name: "workspace_read", content: long, isError: false }, { name: "mystery", content: "boom", isError: true }] } as unknown as HistoryEntry]);
    const block = failing.querySelector("details.transcript-execution-block") as HTMLDetailsElement;
    expect(block.open).toBe(false);
    expect(textOf(block.querySelector("summary"))).toBe("2 operations · View details");
    const results = [...block.querySelectorAll(".transcript-result")];
    expect(results.map((row) => textOf(row.querySelector(".transcript-result-tool")))).toEqual(["Read files", "mystery"]);
    expect(results[0]!.querySelector("pre")!.textContent).toHaveLength(5_000);
    expect(results[1]!.getAttribute("data-error")).toBe("true");
  });

  it("keeps only the newest rows of a long conversation in the page, and find still reaches the oldest", async () => {
    const long = Array.from({ length: 300 }, (_, i) => (i % 2 ? answer(`answer **${i}**`) : user(`question ${i}`)));
    long[4] = answer("the `needle` in an old answer");
    const container = await show(long);
    const rows = () => [...container.querySelectorAll(".transcript-row")];
    expect(rows().length).toBeLessThan(60);
    expect(textOf(rows().at(-1)!)).toContain("answer 299");
    expect(container.querySelector(".transcript-spacer")).not.toBeNull();

    const found = findAllMatches(container, "NEEDLE");
    expect(found).toHaveLength(1);
    expect(found.filter((match) => "range" in match)).toHaveLength(0);
    expect(findAllMatches(container, "answer 29")).toHaveLength(6);
    let placing: ReturnType<typeof placeRowMatch> = null;
    await act(async () => {
      placing = placeRowMatch(found[0] as RowMatch, "needle");
    });
    expect(placing).toBeInstanceOf(Promise);
    const placed = (await placing) as FindMatch | null;
    expect(placed!.range.toString()).toBe("needle");
    expect(textOf(placed!.bubble)).toBe("the needle in an old answer");
    expect(rows().some((row) => textOf(row).includes("answer 299"))).toBe(false);
  });

  it("hides a reminder-only user message", async () => {
    const container = await show([user("\n<system-reminder>note</system-reminder>\n"), user("visible")]);
    expect([...container.querySelectorAll(".transcript-bubble-user")].map((bubble) => textOf(bubble))).toEqual(["visible"]);
  });

  it("opens the stage details of an attempt from its timing chip", async () => {
    const finished: StageReport = validStageReport(report({ historyStart: 0 }))!;
    const toolOnly: StageReport = validStageReport(
      report({
        historyStart: 2,
        attemptId: ATTEMPT_2,
        durationMs: 65_000,
        events: [
          event({ seq: 1, kind: "tool_call", phase: "start", offsetMs: 10, call: 1, toolName: "read_file", source: "native_event" }),
          event({ seq: 2, kind: "complete", phase: "mark", offsetMs: 65_000, durationMs: 65_000, outcome: "completed" }),
        ],
      }),
    )!;
    const container = await show([user("one"), answer("first"), user("two"), ask(["read_file"])], { stages: [finished, toolOnly] });
    const chips = [...container.querySelectorAll(".timing-chip")] as HTMLButtonElement[];
    expect(chips.map((chip) => chip.getAttribute("aria-label"))).toEqual(["Message timing · 2.0s", "Message timing · 1m 05s"]);
    expect(chips[1]!.className).toContain("timing-chip-slow");
    expect(chips[1]!.closest(".transcript-orphan-chip")).not.toBeNull();
    expect(container.querySelector(".stage-details")).toBeNull();

    act(() => chips[1]!.click());
    await settle();
    const full = [...container.querySelectorAll(".timing-popover button")].find((b) => b.textContent === "View full diagnostics") as HTMLButtonElement;
    act(() => full.click());
    await settle();
    const details = container.querySelector(".stage-details") as HTMLDetailsElement;
    expect(details.open).toBe(true);
    expect(document.activeElement).toBe(details.querySelector("summary"));
    // An ended report whose tool call never ended says so.
    expect(textOf(details.querySelector(".stage-details-stages"))).toContain("Tool read_file · call 1 End not recorded");
  });
});
