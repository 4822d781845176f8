// @vitest-environment happy-dom
import { act } from "react";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { loadCatalogues } from "../../../i18n/catalogues";
import { createTranslator } from "../../../i18n/translator";
import { renderDom, type Rendered } from "../../../testing/renderDom";
import type { Conversation } from "../../core/conversation";
import { FAILURE_KINDS } from "../../model/runs/fieldChecks";
import { failureRecord, withMarker } from "../../testing/runRecords";
import { RecoveryCard, type RecoveryCardProps } from "./RecoveryCard";
import { recoveryPlan } from "./recoveryPlan";
import { readVersionStatus, runtimeBinding } from "./versionStatus";

const t = createTranslator("en");
const NOW = 1_700_000_000_000;
let rendered: Rendered | null = null;

beforeAll(() => loadCatalogues("en", ["ws"]));
beforeEach(() => vi.useFakeTimers({ now: NOW }));
afterEach(async () => {
  await rendered?.unmount();
  rendered = null;
  vi.useRealTimers();
});

const conversation = (change: Record<string, unknown> = {}) =>
  ({ state: "idle", taskState: "blocked", runId: "run1", history: [{ role: "user", content: "Go" }], ...change }) as unknown as Conversation;

const blocked = (record: Record<string, unknown>, change: Record<string, unknown> = {}) =>
  conversation({ blockReason: withMarker(failureRecord(record)), ...change });

const plan = (conv: Conversation, runtimeId = "codex", loginSource: string | null = null) =>
  recoveryPlan({ conversation: conv, runtimeId, loginSource, runtimeUpdate: null, canNewSession: false, nowMs: NOW }, t);

const texts = (conv: Conversation, runtimeId?: string) =>
  plan(conv, runtimeId).items.flatMap((item) => (item.type === "text" ? [item.text] : [`<${item.type}>`]));

describe("recovery plan", () => {
  it.each(FAILURE_KINDS.map((kind) => [kind]))("a %s block shows its title and body", (kind) => {
    const shown = plan(blocked({ kind, loginSource: "isolated" }));
    expect(shown.title).toBe(t(`ws.resume.runtime.${kind}.title`));
    expect(shown.actions[0]).toBe("cooldownRetry");
    expect(shown.actions.at(-1)).toBe("dismiss");
  });

  it.each([
    ["codex, host login: guidance with its command, no login button", "codex", "codex", "host", "Check host login in a terminal with codex login", []],
    ["codex, private login: guidance and the Codex login button", "codex", "codex", "isolated", "Complete this workspace’s private runtime login", ["codexLogin"]],
    ["claude, private login: the runtime login button", "claude", "claude", "isolated", "Complete this workspace’s private runtime login", ["runtimeLogin"]],
    ["kimi reuses the host account: neither guidance nor button", "kimi", "kimi", "host", "The engine could not use the account signed in on this computer.", []],
    ["pi uses the Tavo connection: repair", "pi", "pi", "host", "Pi uses the connection selected in Tavo.", ["repair"]],
  ])("%s", (_name, runtime, agentRuntime, loginSource, shown, loginActions) => {
    const result = plan(blocked({ runtime, kind: "runtime_auth_required", loginSource }), agentRuntime);
    expect(texts(blocked({ runtime, kind: "runtime_auth_required", loginSource }), agentRuntime).join("\n")).toContain(shown);
    const logins = result.actions.filter((action) => ["codexLogin", "runtimeLogin", "repair"].includes(action));
    expect(logins).toEqual(loginActions);
    if (runtime === "kimi") expect(texts(blocked({ runtime, kind: "runtime_auth_required", loginSource }), "kimi").join()).not.toContain("kimi login");
  });

  it("an unavailable runtime offers rescan and install, not runtime settings", () => {
    expect(plan(blocked({ kind: "not_installed" })).actions).toEqual(["cooldownRetry", "rescan", "install", "dismiss"]);
  });

  it("a connection failure offers repair and a new chat only", () => {
    const shown = plan(conversation({ state: "blocked", resumeAdmission: { allowed: false, reason: "connection_quota_exhausted" } }));
    expect(shown.title).toBe("Repair the model connection first");
    expect(shown.actions).toEqual(["repair", "dismiss"]);
  });

  it("a raw reason is shown as sent, and names a runtime only when it is the agent's for the version note", () => {
    expect(texts(conversation({ blockReason: "claude Runtime failed (boom)" }), "codex")).not.toContain("<version>");
    expect(texts(conversation({ blockReason: "codex Runtime failed (boom)" }), "codex")).toContain("<version>");
    expect(texts(conversation({ blockReason: "plain words" }), "codex")[0]).toBe("plain words");
  });

  it("a context-full native session offers a new session, or says an update is needed", () => {
    const full = conversation({ nativeSession: { runtimeId: "codex", revision: 1, status: "new_session_required" } });
    expect(plan(full).title).toBe("Tavo colleague needs a new session");
    expect(texts(full)).toContain("Update Tavo to open a new session safely.");
  });
});

describe("recovery card", () => {
  const calls: string[] = [];
  async function show(conv: Conversation, change: Partial<RecoveryCardProps> = {}) {
    calls.length = 0;
    rendered = await renderDom(
      <RecoveryCard
        conversation={conv}
        disabled={false}
        continueDisabled={false}
        dismissedIdentity={null}
        runtimeId="codex"
        loginSource="host"
        binding={null}
        runtimeUpdate={null}
        onContinue={() => calls.push("continue")}
        onRepair={() => calls.push("repair")}
        onDismiss={() => calls.push("dismiss")}
        onLogin={() => calls.push("login")}
        onRuntimeSettings={() => calls.push("settings")}
        onRescan={() => calls.push("rescan")}
        {...change}
      />,
    );
    return rendered.container;
  }
  const retry = (root: HTMLElement) => [...root.querySelectorAll("button")].find((b) => b.textContent === "Retry this turn") as HTMLButtonElement;

  it("waits out a cooldown of 2.5 s as 3 seconds, then enables retry without sending", async () => {
    const root = await show(blocked({ kind: "spawn_failed", retryAtMs: NOW + 2_500, consecutiveFailures: 3 }));
    expect(root.querySelector(".cards-cooldown")!.textContent).toContain("Retry is available in 3s");
    expect(retry(root).disabled).toBe(true);
    await act(async () => retry(root).click());
    await act(async () => void vi.advanceTimersByTime(1_000));
    expect(root.querySelector(".cards-cooldown")!.textContent).toContain("2s");
    await act(async () => void vi.advanceTimersByTime(1_000));
    await act(async () => void vi.advanceTimersByTime(500));
    expect(root.querySelector(".cards-cooldown")).toBeNull();
    expect(retry(root).disabled).toBe(false);
    expect(calls).toEqual([]);
    await act(async () => retry(root).click());
    expect(calls).toEqual(["continue"]);
  });

  it("shows the diagnostic summary line by line, then the run's stage diagnostics", async () => {
    const stage = '{\n  "schemaVersion": 1\n}';
    const root = await show(blocked({ kind: "timeout", errorFirstLine: "codex stopped", homeMatchesAccount: null }), { stageDiagnostic: stage });
    expect(root.querySelector("summary")!.textContent).toBe("codex stopped");
    const lines = root.querySelector("pre")!.textContent!.split("\n");
    expect(lines).toEqual([
      "Runtime error (redacted): codex stopped",
      "Runtime: codex",
      "Cause: This turn timed out",
      "Version: 0.42.1",
      "Login source: Host login",
      "HOME matches account home: Unknown",
      "Elapsed: 1200 ms",
      "Consecutive startup failures: 1",
      "Retry available after: No cooldown",
      ...stage.split("\n"),
    ]);
  });

  it.each([
    ["an empty history", { history: [] }, null],
    ["a dismissed run", {}, "run:run1"],
    ["a pending question", { pendingQuestion: { id: "q" } }, null],
  ])("shows no card for %s", async (_name, change, dismissed) => {
    const root = await show(blocked({ kind: "timeout" }, change), { dismissedIdentity: dismissed });
    expect(root.querySelector(".cards-recovery")).toBeNull();
  });

  it("dismiss is offered and continue stays off while continuation is not allowed", async () => {
    const root = await show(conversation({ taskState: "blocked", resumeAdmission: { allowed: false } }));
    const continueButton = [...root.querySelectorAll("button")].find((b) => b.textContent === "Continue the original task") as HTMLButtonElement;
    expect(continueButton.disabled).toBe(true);
    expect(root.textContent).toContain("The original run budget is unavailable.");
    await act(async () => ([...root.querySelectorAll("button")].find((b) => b.textContent === "Start a new chat") as HTMLButtonElement).click());
    expect(calls).toEqual(["dismiss"]);
  });
});

describe("runtime version status", () => {
  const status = (change: Record<string, unknown>) => ({
    schemaVersion: 1, lastSuccessfulVersion: "1.2.0", currentVersion: "1.10.0", change: "upgraded",
    compatibility: "unverified", binaryChanged: false, requiresRetrust: false, ...change,
  });
  it.each([
    ["upgraded 1.2.0 to 1.10.0", {}, true],
    ["upgraded 1.10.0 to 1.2.0", { lastSuccessfulVersion: "1.10.0", currentVersion: "1.2.0" }, false],
    ["downgraded 1.10.0 to 1.2.0", { lastSuccessfulVersion: "1.10.0", currentVersion: "1.2.0", change: "downgraded" }, true],
    ["same with earlier success", { currentVersion: "1.2.0", change: "same", compatibility: "previously_succeeded" }, true],
    ["earlier success with a changed binary", { currentVersion: "1.2.0", change: "same", compatibility: "previously_succeeded", binaryChanged: true }, false],
    ["no history", { lastSuccessfulVersion: null, change: "no_history", binaryChanged: null }, true],
    ["unknown with both versions", { change: "unknown", compatibility: "unknown" }, false],
    ["an extra key", { extra: 1 }, false],
  ])("%s is valid: %s", (_name, change, valid) => {
    expect(readVersionStatus(status(change)) !== null).toBe(valid);
  });

  it("believes earlier success only for a registered runtime", () => {
    const option = (registered: boolean) => ({
      options: [{ runtimeId: "codex", registered, versionStatus: status({ currentVersion: "1.2.0", change: "same", compatibility: "previously_succeeded" }) }],
    });
    expect(runtimeBinding(option(true), "codex")!.status).not.toBeNull();
    expect(runtimeBinding(option(false), "codex")!.status).toBeNull();
    expect(runtimeBinding(option(true), "unknown-cli")).toBeNull();
  });
});
