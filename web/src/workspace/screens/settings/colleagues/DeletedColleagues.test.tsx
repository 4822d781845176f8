// @vitest-environment jsdom
import { act } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { renderDom, settle, textOf, type Rendered } from "../../../../testing/renderDom";
import type { WorkspaceModelView } from "../../../model/modelView";
import { DeletedColleagues } from "./DeletedColleagues";

let rendered: Rendered | null = null;
afterEach(async () => {
  await rendered?.unmount();
  rendered = null;
});

const agents = [
  { agentId: "ag_m", kind: "main", state: "active", identity: { displayName: "Tavo" } },
  { agentId: "ag_a", kind: "colleague", state: "active", identity: { displayName: "Ada" } },
  { agentId: "ag_j", kind: "colleague", state: "archived", agentEpoch: 2, identity: { displayName: "Jun" }, archivedAt: "not a time", pausedScheduleCount: 2 },
];
const view = { workspace: { agents } } as unknown as WorkspaceModelView;

describe("deleted colleagues", () => {
  it("opens on the deleted tab and restores a colleague, schedules left paused", async () => {
    const model = { setAgentArchived: vi.fn(async () => ({ agent: {}, pausedSchedules: 0 })), supportsAgentArchive: () => true };
    rendered = await renderDom(<DeletedColleagues model={model} view={view} />);
    const text = textOf(rendered.container);
    expect(text).toContain("Deleted · 1");
    expect(text).toContain("Colleagues · 1");
    expect(text).toContain("— · Conversation kept · 2 scheduled tasks paused");
    await act(async () => rendered!.container.querySelector<HTMLButtonElement>(".deleted-colleagues-row button")!.click());
    await settle();
    expect(model.setAgentArchived).toHaveBeenCalledWith(agents[2], false);
    expect(textOf(rendered.container)).toContain("Restored “Jun”. Scheduled tasks remain paused.");
  });
});
