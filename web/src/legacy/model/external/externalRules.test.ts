import { describe, expect, it } from "vitest";
import type { ExternalSession, ExternalSource, ExternalTranscript } from "./externalRecords";
import {
  composerRules,
  defaultInspectorView,
  interruptKey,
  isUncertainOutcome,
  sessionSourceLabel,
  sessionStateKey,
  sourceBadge,
  sourceStateKey,
  steerKey,
  submitKey,
  visibleSessions,
  type Phase,
} from "./externalRules";

const session = (change: Partial<ExternalSession> = {}): ExternalSession => ({
  id: "s1", sourceId: "codex", agentKind: "", title: "T", workspaceName: "w", origin: "", ephemeral: false, updatedAt: "2026-01-01", state: "idle", ...change,
});
const source = (steer: boolean, terminalView = false): ExternalSource => ({
  id: "runtime", label: "Tavo Live", version: "", state: "ready", capabilities: { create: true, steer, terminalView, remove: true, observeLive: true },
});
const transcript = (controlMode: ExternalTranscript["controlMode"] = "managed"): ExternalTranscript => ({
  session: session(), messages: [], readOnly: false, controlMode, continuationUnavailableReason: "",
});

describe("external session rules", () => {
  it.each([
    ["connection closed", true, true],
    ["Not Connected", true, true],
    ["connection closed by peer", true, false],
    ["The idempotency result could not be saved", true, true],
    ["please INSPECT THE PROVIDER-NATIVE SESSION BEFORE RETRYING", true, true],
    ["the running turn changed", true, false],
    ["anything at all", false, true],
  ])("%j while connected=%s is uncertain: %s", (message, connected, uncertain) => {
    expect(isUncertainOutcome(new Error(message), connected)).toBe(uncertain);
  });

  it("keys commands by their text, their text and turn, or the turn alone", () => {
    expect(submitKey("go on")).toBe("go on");
    expect(steerKey("and tests", "turn-2")).toBe('{"text":"and tests","expectedTurnId":"turn-2"}');
    expect(steerKey("and tests", null)).toBe('{"text":"and tests","expectedTurnId":null}');
    expect([interruptKey("turn-2"), interruptKey(null)]).toEqual(["turn-2", "no-active-turn"]);
  });

  it.each([
    ["runtime", "codex", "TV", "Tavo Live · Codex"],
    ["runtime", "claude", "TV", "Tavo Live · Claude Code"],
    ["codex", "", "CX", "Codex"],
    ["opencode", "", "OC", "OpenCode"],
    ["agy", "", "AG", "Antigravity"],
    ["claude", "", "CL", "Claude Code"],
    ["other", "", "CL", "Claude Code"],
  ])("source %s (%s) has badge %s and label %s", (sourceId, agentKind, badge, label) => {
    expect(sourceBadge(sourceId)).toBe(badge);
    expect(sessionSourceLabel({ sourceId, agentKind })).toBe(label);
  });

  it("labels source and session states, unknown ones included", () => {
    expect(["ready", "adapter_required", "not_installed", "error", "odd"].map(sourceStateKey)).toEqual([
      "externalSourceReady", "externalSourceAdapterRequired", "externalSourceNotInstalled", "externalSourceError", "externalSourceError",
    ]);
    expect(["stored", "idle", "working", "waiting", "error", "unknown", "new"].map(sessionStateKey)).toEqual([
      "externalStateStored", "externalStateIdle", "externalStateWorking", "externalStateWaiting", "externalStateError", "externalStateUnknown", "externalStateUnknown",
    ]);
  });

  it.each<[string, Phase, boolean, boolean, string, boolean, boolean, boolean]>([
    // name, phase, steerable source, approval pending, heading, disabled, stop shown, stop disabled
    ["idle", "", true, false, "externalSessionsWritable", false, false, false],
    ["steerable running turn", "turn", true, false, "externalSessionsFollowUp", false, true, false],
    ["running turn without steering", "turn", false, false, "externalSessionsWait", true, true, false],
    ["pending approval with no turn", "", true, true, "externalSessionsWritable", true, true, false],
    ["interrupt under way", "interrupt", true, false, "externalSessionsWritable", true, true, true],
    ["resuming", "resume", true, false, "externalSessionsWritable", true, false, false],
  ])("composer while %s", (_name, phase, steer, approvalPending, heading, disabled, showStop, stopDisabled) => {
    const rules = composerRules({ phase, source: source(steer), session: session(), transcript: transcript(), approvalPending, questionOpen: false });
    expect(rules.titleKey).toBe(`${heading}Title`);
    expect([rules.disabled, rules.showStop, rules.stopDisabled]).toEqual([disabled, showStop, stopDisabled]);
    expect(rules.sendKey).toBe(heading === "externalSessionsFollowUp" ? "externalSessionsFollowUpSend" : "externalSessionsSend");
  });

  it("gives live sessions their engine's texts and closes the composer on an open question", () => {
    const live = (change: Partial<ExternalSession>) =>
      composerRules({ phase: "", source: source(false), session: session(change), transcript: transcript("live"), approvalPending: false, questionOpen: false }).titleKey;
    expect(live({ sourceId: "claude" })).toBe("externalSessionsLiveClaudeTitle");
    expect(live({ sourceId: "runtime", agentKind: "claude" })).toBe("externalSessionsLiveClaudeTitle");
    expect(live({ sourceId: "codex" })).toBe("externalSessionsLiveCodexTitle");
    expect(composerRules({ phase: "", source: source(true), session: session(), transcript: transcript(), approvalPending: false, questionOpen: true }).disabled).toBe(true);
  });

  it.each([
    ["runtime", "waiting", true, "terminal"],
    ["runtime", "error", true, "terminal"],
    ["runtime", "idle", true, "details"],
    ["runtime", "waiting", false, "details"],
    ["codex", "waiting", true, "details"],
  ])("the inspector of a %s session in state %s (terminal view %s) opens on %s", (sourceId, state, terminalView, view) => {
    expect(defaultInspectorView(session({ sourceId, state }), source(true, terminalView))).toBe(view);
  });

  it("lists newest first, ties by id, and searches title, workspace, source, origin and state", () => {
    const list = [
      session({ id: "b", updatedAt: "2026-02-01", title: "Beta" }),
      session({ id: "a", updatedAt: "2026-02-01", title: "Alpha", origin: "cli" }),
      session({ id: "c", updatedAt: "2026-03-01", title: "Gamma", state: "waiting" }),
    ];
    expect(visibleSessions(list, "").map((entry) => entry.id)).toEqual(["c", "a", "b"]);
    expect(visibleSessions(list, "  CLI ").map((entry) => entry.id)).toEqual(["a"]);
    expect(visibleSessions(list, "waiting").map((entry) => entry.id)).toEqual(["c"]);
  });
});
