// @vitest-environment happy-dom
import { act } from "react";
import { afterEach, describe, expect, it } from "vitest";
import { renderDom, settle, type Rendered } from "../../../testing/renderDom";
import { ENGLISH_AUTOMATION_COPY } from "../../model/automations/automationCopy";
import type { AutomationJob } from "../../model/automations/automationRecords";
import { AutomationsPage, type AutomationsPageProps } from "./AutomationsPage";

const JOBS: AutomationJob[] = [
  { id: "digest", name: "Digest", scheduleSpec: "0 9 * * *", lastRunAt: 1_700_000_000, lastStatus: "ok", task: "Summarise.", timezone: "Europe/Berlin" },
  { id: "sync", name: "Sync", enabled: false },
];

let rendered: Rendered | null = null;
afterEach(async () => {
  await rendered?.unmount();
  rendered = null;
});

async function page(props: Partial<AutomationsPageProps> = {}) {
  const all: AutomationsPageProps = { copy: ENGLISH_AUTOMATION_COPY, jobs: JOBS, sessions: [], view: "tasks", openReplay: async () => {}, ...props };
  rendered = await renderDom(<AutomationsPage {...all} />);
  await settle();
  return {
    root: rendered.container,
    rerender: async (change: Partial<AutomationsPageProps>) => {
      await rendered!.unmount();
      return page({ ...props, ...change });
    },
  };
}

const row = (root: HTMLElement, id: string) => root.querySelector<HTMLElement>(`.automation-row[data-job=${id}]`)!;

describe("the board's page", () => {
  it("speaks Chinese by default and English with the English table", async () => {
    const chinese = await page({ copy: undefined });
    expect(chinese.root.querySelector("h1")!.textContent).toBe("全部计划");
    expect(row(chinese.root, "digest").getAttribute("aria-label")).toBe("Digest，按计划运行");
    const english = await chinese.rerender({ copy: ENGLISH_AUTOMATION_COPY });
    expect(english.root.querySelector("h1")!.textContent).toBe("All schedules");
  });

  it.each([
    ["Enter", { key: "Enter" }],
    ["Space", { key: " " }],
  ])("opens a schedule with %s on its row and returns to the list", async (_, init) => {
    const { root } = await page();
    await act(async () => void row(root, "digest").dispatchEvent(new KeyboardEvent("keydown", { bubbles: true, ...init })));
    expect(root.querySelector(".automation-facts")!.textContent).toContain("Europe/Berlin");
    expect(root.querySelector(".automation-section pre")!.textContent).toBe("Summarise.");
    await act(async () => root.querySelector<HTMLButtonElement>(".automation-back")!.click());
    expect(row(root, "digest")).not.toBeNull();
  });

  it("says why the list is empty: nothing yet, or nothing that matches", async () => {
    const empty = await page({ jobs: [] });
    expect(empty.root.querySelector(".automation-empty strong")!.textContent).toBe("No scheduled tasks yet");
    const paused = await empty.rerender({ jobs: [JOBS[0]!], view: "paused" });
    expect(paused.root.querySelector(".automation-empty strong")!.textContent).toBe("No matching schedules");
    const loading = await paused.rerender({ jobs: null, view: "tasks" });
    expect(loading.root.querySelector("[role=status]")!.textContent).toBe("Loading scheduled tasks…");
  });
});
