// @vitest-environment happy-dom
import { act } from "react";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { loadCatalogues } from "../../../i18n/catalogues";
import { renderDom, settle, textOf, type Rendered } from "../../../testing/renderDom";
import { readFeatureList, type FeatureList } from "../../core/featureList";
import type { WorkspaceModel } from "../../model/WorkspaceModel";
import { scheduleCardsOf } from "../composer/scheduleCards";
import { ScheduleSection } from "./ScheduleSection";

let rendered: Rendered | null = null;
beforeAll(() => loadCatalogues("en", ["ws"]));
afterEach(async () => {
  await rendered?.unmount();
  rendered = null;
});

const SCOPE = '["ws_a","g1"]';
const schedule = (id: string, name: string) => ({ id, name, agentId: "ag_mira", enabled: true, schedule: { kind: "cron", expr: "0 9 * * *" }, tz: "UTC", task: "Report", source: "chat" });
const list = (revision: number, ...schedules: ReturnType<typeof schedule>[]): FeatureList => readFeatureList({ revision, skills: [], schedules, scheduler: {} })!;

function fakeModel(first: FeatureList) {
  return {
    supportsColleagueSchedules: () => true,
    listFeatures: vi.fn(async () => first),
    saveSchedule: vi.fn(async () => list(first.revision + 1, ...first.schedules.map((entry) => schedule(entry.id, entry.name)), schedule("s2", "Weekly digest"))),
    getSnapshot: () => ({ workspace: { agents: [{ agentId: "ag_mira", kind: "colleague" }] }, agentId: "ag_mira" }),
  };
}

describe("the colleague panel's schedules", () => {
  it("lists a schedule created from the composer's card at once, without being reopened", async () => {
    const model = fakeModel(list(3, schedule("s1", "Daily report")));
    const asModel = model as unknown as WorkspaceModel;
    rendered = await renderDom(<ScheduleSection model={asModel} agentId="ag_mira" name="Mira" scope={SCOPE} />);
    await settle();
    expect(textOf(rendered.container)).toContain("Daily report");

    const cards = scheduleCardsOf(asModel);
    cards.open({ scope: SCOPE, agentId: "ag_mira", draft: { name: "Weekly digest", schedule: "0 9 * * 1", tz: "UTC", task: "Digest" }, typed: "" });
    await act(async () => cards.create(asModel, SCOPE, "ag_mira"));
    await settle();

    expect(model.saveSchedule).toHaveBeenCalledWith(expect.objectContaining({ name: "Weekly digest" }), 3);
    expect(textOf(rendered.container)).toContain("Weekly digest");
    expect(textOf(rendered.container)).toContain("Scheduled Tasks · 2");
  });
});
