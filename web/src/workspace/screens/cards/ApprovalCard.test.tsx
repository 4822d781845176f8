// @vitest-environment happy-dom
import { act } from "react";
import { afterEach, beforeAll, describe, expect, it } from "vitest";
import { loadCatalogues } from "../../../i18n/catalogues";
import { renderDom, settle, type Rendered } from "../../../testing/renderDom";
import { PROTECTED_PLATFORM, UNPROTECTED_PLATFORM, type RuntimePlatform } from "../../core/runtimePlatform";
import type { AgentRecord, WorkspaceView } from "../../core/workspaceView";
import { ApprovalCard, type ApprovalResponder } from "./ApprovalCard";
import { offeredTiers, pendingApprovals, type ApprovalEntry } from "./approvalRules";

let rendered: Rendered | null = null;

beforeAll(() => loadCatalogues("en", ["ws"]));
afterEach(async () => {
  await rendered?.unmount();
  rendered = null;
});

const COLLEAGUE_DRAFT = {
  displayName: "Mia Chen", username: "mia", title: "Research lead", project: "Launch", runtimeId: "codex",
  permissionTier: "full-protected", instructions: "Collect sources.",
};

function approval(kind: string | undefined, draft: Record<string, unknown>, change: Record<string, unknown> = {}): ApprovalEntry {
  return {
    id: "ap1", workspaceId: "ws", resourceGeneration: "g1", agentId: "ag", status: "pending",
    expiresAt: "2030-01-01T00:00:00Z", ...(kind === undefined ? {} : { kind }), draft, ...change,
  };
}

function agent(name: string, state: "active" | "archived"): AgentRecord {
  return { agentId: `ag_${name}`, kind: "colleague", state, identity: { displayName: name } } as unknown as AgentRecord;
}

interface Sent { readonly approved: boolean; readonly draft: unknown }

async function show(card: ApprovalEntry, options: { platform?: RuntimePlatform | null; agents?: AgentRecord[]; runtimes?: string[]; answer?: Promise<void>; restore?: (agent: AgentRecord) => Promise<void> } = {}) {
  const sent: Sent[] = [];
  const responder: ApprovalResponder = {
    respond: (_card, approved, draft) => {
      sent.push({ approved, draft });
      return options.answer ?? Promise.resolve();
    },
    runtimes: (options.runtimes ?? ["codex", "claude"]).map((id) => ({ id, label: id })),
    agents: options.agents ?? [],
    platform: options.platform === undefined ? UNPROTECTED_PLATFORM : options.platform,
  };
  rendered = await renderDom(
    <ApprovalCard card={card} responder={responder} disabled={false} onRestoreArchived={options.restore} />,
  );
  return { sent, root: rendered.container };
}

const buttons = (root: HTMLElement) => [...root.querySelectorAll("button")] as HTMLButtonElement[];
const byText = (root: HTMLElement, text: string) => buttons(root).find((b) => b.textContent === text)!;
const click = (button: HTMLButtonElement) => act(async () => button.click());

describe("approval cards by kind", () => {
  it.each([
    [undefined, COLLEAGUE_DRAFT, "Confirm a new colleague", "Review your new colleague", "Not now", "Confirm new colleague"],
    ["extension_call", { sourceName: "Tracker", toolName: "create_issue", action: "write", target: "LAUNCH-1" }, "Confirm external tool call", "Tracker / create_issue", "Decline call", "Confirm this call"],
    ["instruction_update", { file: "guide.md", content: "Be brief." }, "Confirm colleague guidance", "guide.md", "Not now", "Confirm change"],
    ["memory_promote", { content: "Launch on Friday." }, "Confirm shared memory", "Shared memory for this workspace", "Not now", "Confirm change"],
    ["group_create", { name: "Crew", memberIds: ["a", "b"], memberNames: ["Ann", ""] }, "Confirm a new group", "Crew", "Not now", "Create group"],
    ["schedule_create", { title: "Digest", timing: "Mondays 09:00", tz: "UTC", task: "Sum up" }, "Confirm a repeating schedule", "Run “Digest” repeatedly?", "Do not schedule", "Confirm repeating task"],
  ])("%s: title, heading and buttons, confirm sends once", async (kind, draft, title, heading, decline, confirm) => {
    const { sent, root } = await show(approval(kind, draft), { answer: new Promise(() => {}) });
    const card = root.querySelector("#approval-ap1")!;
    expect(card.getAttribute("aria-label")).toBe(title);
    expect(card.querySelector(".cards-state")!.textContent).toBe("Needs confirmation");
    expect(card.querySelector(".cards-heading")!.textContent).toBe(heading);
    expect(byText(root, decline)).toBeTruthy();
    await click(byText(root, confirm));
    await click(byText(root, confirm));
    await settle();
    expect(sent).toHaveLength(1);
    expect(sent[0]!.approved).toBe(true);
    // Only a new colleague carries its edited draft.
    expect(sent[0]!.draft !== undefined).toBe(kind === undefined);
  });

  it("names each group member by its name, else its id, and needs two members", async () => {
    const one = await show(approval("group_create", { name: "Solo", memberIds: ["a"], memberNames: ["Ann"] }));
    expect(byText(one.root, "Create group").disabled).toBe(true);
    await rendered!.unmount();
    const two = await show(approval("group_create", { name: "Pair", memberIds: ["a", "ag_b"], memberNames: ["Ann", " "] }));
    expect([...two.root.querySelectorAll(".cards-members li")].map((li) => li.textContent)).toEqual(["Ann", "ag_b"]);
    expect(byText(two.root, "Create group").disabled).toBe(false);
  });

  it("shows no card for a kind it cannot describe", async () => {
    const { root } = await show(approval("wire_money", { amount: 1 }));
    expect(root.querySelector(".cards-card")).toBeNull();
  });

  it("keeps a new colleague's confirm off until an offered runtime is chosen, and sends the edited draft", async () => {
    const { sent, root } = await show(approval(undefined, { ...COLLEAGUE_DRAFT, runtimeId: "gone" }));
    const confirm = byText(root, "Confirm new colleague");
    expect(confirm.disabled).toBe(true);
    const [runtime, tier] = [...root.querySelectorAll("select")] as HTMLSelectElement[];
    await act(async () => {
      runtime!.value = "claude";
      runtime!.dispatchEvent(new Event("change", { bubbles: true }));
    });
    expect(confirm.disabled).toBe(false);
    // Linux offers only the controlled tier, whatever the draft asked.
    expect([...tier!.options].map((option) => option.value)).toEqual(["controlled"]);
    expect(root.textContent).toContain("This platform has no system-level write protection.");
    await click(confirm);
    expect(sent[0]!.draft).toMatchObject({ displayName: "Mia Chen", runtimeId: "claude", permissionTier: "controlled" });
  });

  it.each([
    ["displayName", ""],
    ["username", "  "],
    ["title", ""],
  ])("cannot confirm a new colleague with a blank %s", async (field, value) => {
    const { root } = await show(approval(undefined, { ...COLLEAGUE_DRAFT, [field]: value }));
    expect(byText(root, "Confirm new colleague").disabled).toBe(true);
  });

  it("in a group thread (no runtimes or platform) a new colleague cannot be confirmed", async () => {
    const { root } = await show(approval(undefined, COLLEAGUE_DRAFT), { platform: null, runtimes: [] });
    expect(byText(root, "Confirm new colleague").disabled).toBe(true);
    expect(byText(root, "Not now").disabled).toBe(false);
  });

  it("warns of an active namesake but still confirms, and offers an archived one for restoring", async () => {
    const active = await show(approval(undefined, { ...COLLEAGUE_DRAFT, displayName: " mia CHEN " }), { agents: [agent("Mia Chen", "active")] });
    expect(active.root.textContent).toContain("A colleague already uses this name.");
    expect(byText(active.root, "Confirm new colleague").disabled).toBe(false);
    await rendered!.unmount();
    const archived = await show(approval(undefined, COLLEAGUE_DRAFT), { agents: [agent("Mia Chen", "archived")] });
    expect(archived.root.textContent).toContain("A deleted colleague named “Mia Chen” can be restored first.");
  });

  it("restores an archived namesake under the busy mark and says so when that fails", async () => {
    const restored: string[] = [];
    const { sent, root } = await show(approval(undefined, COLLEAGUE_DRAFT), {
      agents: [agent("Mia Chen", "archived")],
      restore: async (archived) => {
        restored.push(archived.agentId);
        throw new Error("moved");
      },
    });
    await click(byText(root, "Restore"));
    await settle();
    expect(restored).toEqual(["ag_Mia Chen"]);
    expect(root.textContent).toContain("The list may have changed. Refresh and retry; deletion or restoration is not confirmed.");
    expect(sent).toEqual([]);
    expect(byText(root, "Confirm new colleague").disabled).toBe(false);
  });

  it("disables both buttons while an answer runs and clears the mark when it fails", async () => {
    let fail!: (error: Error) => void;
    const answer = new Promise<void>((_resolve, reject) => (fail = reject));
    const { sent, root } = await show(approval("memory_promote", { content: "x" }), { answer });
    await click(byText(root, "Not now"));
    expect(buttons(root).every((b) => b.disabled)).toBe(true);
    await click(byText(root, "Not now"));
    await act(async () => fail(new Error("lost")));
    await settle();
    expect(sent).toHaveLength(1);
    expect(byText(root, "Not now").disabled).toBe(false);
  });
});

describe("approval rules", () => {
  const view = (approvals: ApprovalEntry[], taskState?: string) =>
    ({
      workspaceId: "ws", resourceGeneration: "g1", selectedAgentId: "ag", approvals,
      conversation: { state: "idle", history: [], ...(taskState ? { taskState } : {}) },
    }) as unknown as WorkspaceView;
  const now = Date.parse("2029-06-01T00:00:00Z");

  it.each([
    ["pending", approval("memory_promote", {}), undefined, true],
    ["no status", approval("memory_promote", {}, { status: undefined }), undefined, true],
    ["expired", approval("memory_promote", {}, { expiresAt: "2029-05-31T23:59:59Z" }), undefined, false],
    ["answered", approval("memory_promote", {}, { status: "approved" }), undefined, false],
    ["another colleague", approval("memory_promote", {}, { agentId: "other" }), undefined, false],
    ["an older generation", approval("memory_promote", {}, { resourceGeneration: "g0" }), undefined, false],
    ["a withdrawn task", approval("memory_promote", {}), "withdrawn", false],
    ["a completed task", approval("memory_promote", {}), "completed", false],
    ["a blocked task", approval("memory_promote", {}), "blocked", true],
  ])("%s: shown %s", (_name, entry, taskState, shown) => {
    expect(pendingApprovals(view([entry], taskState), now)).toHaveLength(shown ? 1 : 0);
  });

  it("offers full protection only where the platform has it", () => {
    expect(offeredTiers(PROTECTED_PLATFORM)).toEqual(["full-protected", "controlled"]);
    expect(offeredTiers(UNPROTECTED_PLATFORM)).toEqual(["controlled"]);
  });
});
