// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { loadLegacyDictionary } from "../../../i18n";
import { renderDom, type Rendered } from "../../../testing/renderDom";
import type { ApprovalItem } from "../../model/turns/transcriptItems";
import { LegacyApprovalCard } from "./LegacyApprovalCard";

let rendered: Rendered | null = null;
beforeEach(async () => {
  await loadLegacyDictionary("en");
});
afterEach(async () => {
  await rendered?.unmount();
  rendered = null;
});

const later = new Date(Date.now() + 600_000).toISOString();
const base: ApprovalItem = { kind: "approval", approvalId: "a-1", question: "Run the tests?", allowAlways: true };
const offer = (durationMs: number): ApprovalItem => ({ ...base, allowForTask: true, expiresAt: later, taskApproval: { toolFamily: "bash", summary: "Test scripts", durationMs } });
const agent: ApprovalItem = { ...base, presentation: { kind: "agent-create", name: "Dana", username: "dana", role: "Data", description: "Keeps pipelines green", instructions: "Be exact" } };

async function card(item: ApprovalItem) {
  rendered = await renderDom(<LegacyApprovalCard item={item} taskApprovalSupported readOnly={false} sessionId="s-1" disabled={false} onApproval={vi.fn(async () => {})} />);
  const { container } = rendered;
  return {
    title: container.querySelector(".talk-card-head strong")?.textContent,
    buttons: [...container.querySelectorAll("button")].map((button) => button.textContent),
    hints: [...container.querySelectorAll(".talk-card-hint")].map((hint) => hint.textContent),
  };
}

describe("LegacyApprovalCard", () => {
  it.each<[string, ApprovalItem, string, string[]]>([
    ["a plain action", base, "Action needs approval", ["Allow once", "Always allow here", "Deny"]],
    ["a single action", { ...base, allowAlways: false }, "Action needs approval", ["Allow once", "Deny"]],
    ["a task offer of 15 minutes", offer(900_000), "Action needs approval", ["Allow once", "Allow for this task · up to 15 minutes", "Always allow here", "Deny"]],
    ["a task offer one millisecond longer", offer(900_001), "Action needs approval", ["Allow once", "Always allow here", "Deny"]],
    ["a new colleague", agent, "Meet your new colleague", ["Create this Bot", "Not now"]],
    ["an answered request", { ...base, answered: "always" }, "Action approved", []],
    ["an expired request", { ...base, expiresAt: "2000-01-01T00:00:00Z" }, "Action not approved", []],
  ])("%s", async (_name, item, title, buttons) => {
    const shown = await card(item);
    expect(shown.title).toBe(title);
    expect(shown.buttons).toEqual(buttons);
  });

  it("tells a single action apart from one that could be saved as a rule", async () => {
    expect((await card({ ...base, allowAlways: false })).hints).toEqual(["This decision applies only to this action, not the whole task or future operations."]);
  });
});
