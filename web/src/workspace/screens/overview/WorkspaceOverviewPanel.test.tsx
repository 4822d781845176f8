// @vitest-environment happy-dom
import { act } from "react";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { loadCatalogues } from "../../../i18n/catalogues";
import { renderDom, textOf, type Rendered } from "../../../testing/renderDom";
import type { AgentRecord, WorkspaceView } from "../../core/workspaceView";
import { GEN, WS } from "../../testing/runRecords";
import { AG_2, AG_3, agent } from "../../testing/workspaceRecords";
import { WorkspaceOverviewPanel } from "./WorkspaceOverviewPanel";

let rendered: Rendered | null = null;
beforeAll(() => loadCatalogues("en", ["ws", "vg", "common"]));
afterEach(async () => {
  await rendered?.unmount();
  rendered = null;
});

const snapshot = (agentId: string, conversation: Record<string, unknown>) =>
  ({ workspaceId: WS, resourceGeneration: GEN, selectedAgentId: agentId, agents: [], conversation: { history: [], ...conversation } }) as unknown as WorkspaceView;
const COLLEAGUES = [agent(AG_2, "Mira"), agent(AG_3, "Jun")] as unknown as AgentRecord[];

describe("the Workspace overview", () => {
  it("counts the work and shows each colleague's status", async () => {
    const activity = {
      snapshots: [snapshot(AG_2, { state: "running", objective: "Draft the launch note" }), snapshot(AG_3, { state: "idle" })],
      waiting: [{ agentId: AG_3, kind: "approval" as const, id: "a1" }],
      tasks: [{ id: "t1", status: "completed" as const }, { id: "t2", status: "running" as const }],
      incomplete: true,
    };
    const refresh = vi.fn();
    const open = vi.fn();
    rendered = await renderDom(<WorkspaceOverviewPanel activity={activity} colleagues={COLLEAGUES} onRefresh={refresh} onOpen={open} />);
    const counts = [...rendered.container.querySelectorAll(".overview-count")].map(textOf);
    expect(counts).toEqual(["Colleagues2", "Running1", "Needs your attention1", "Completed tasks1"]);
    const cards = [...rendered.container.querySelectorAll(".overview-card")].map((card) =>
      [".overview-card-name", ".overview-card-status", ".overview-card-line"].map((part) => textOf(card.querySelector(part))),
    );
    expect(cards).toEqual([
      ["Mira", "↻ Running", "Draft the launch note"],
      ["Jun", "! Needs approval", "Colleague"],
    ]);
    await act(async () => (rendered!.container.querySelector(".overview-partial button") as HTMLButtonElement).click());
    expect(refresh).toHaveBeenCalledOnce();
    await act(async () => (rendered!.container.querySelectorAll(".overview-card")[1] as HTMLButtonElement).click());
    expect(open).toHaveBeenCalledWith(AG_3);
  });

  it("invites to add colleagues when there are none", async () => {
    const activity = { snapshots: [], waiting: [], tasks: [], incomplete: false };
    rendered = await renderDom(<WorkspaceOverviewPanel activity={activity} colleagues={[]} onRefresh={() => {}} onOpen={() => {}} />);
    expect(textOf(rendered.container)).toContain("Your colleagues will appear here after you add them with Tavo.");
    expect(rendered.container.querySelector(".overview-partial")).toBeNull();
  });
});
