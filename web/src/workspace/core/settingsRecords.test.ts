import { describe, expect, it } from "vitest";
import { readArchiveResult } from "./archiveRecords";
import { EXTENSION_ERRORS, readExtensionView } from "./extensionView";
import { readReviewDetail, readReviewList, REVIEW_ERRORS } from "./mcpReview";
import { proxyOrigin, readLoginGuidance, readRuntimeFormOptions, readRuntimeModels, readRuntimeProxy } from "./runtimeRecords";

const WS = "ws_0f8e2c1a-3b4d-4e5f-8a9b-0c1d2e3f4a5b";
const GEN = "11111111-1111-4111-8111-111111111111";
const AG = "ag_0f8e2c1a-3b4d-4e5f-8a9b-0c1d2e3f4a5b";
const HEX = "ab".repeat(32);
const RECORD = "0123abcd-0000-4000-8000-0000000000ff";

describe("runtime proxy", () => {
  it.each([
    ["http://127.0.0.1:8080/", "http://127.0.0.1:8080"],
    ["  https://proxy.example  ", "https://proxy.example"],
    ["", null],
  ])("takes %j as %j", (text, origin) => {
    expect(proxyOrigin(text)).toBe(origin);
  });

  it.each(["http://127.0.0.1:8080/path", "http://user@127.0.0.1:8080/", "socks5://127.0.0.1:1080/", "http://a b/", "http://host/?q", "http://host/#x", "x".repeat(2049)])(
    "refuses %j",
    (text) => {
      expect(() => proxyOrigin(text)).toThrow("Invalid runtime proxy");
    },
  );

  it("checks the settings' scope and the stored proxy", () => {
    const settings = { workspaceId: WS, resourceGeneration: GEN, revision: 2, readOnly: false, proxyUrl: "http://127.0.0.1:8080" };
    expect(readRuntimeProxy(settings, WS, GEN).proxyUrl).toBe("http://127.0.0.1:8080");
    for (const broken of [{ resourceGeneration: "other" }, { revision: -1 }, { proxyUrl: "http://u:p@h/" }, { readOnly: "no" }]) {
      expect(() => readRuntimeProxy({ ...settings, ...broken }, WS, GEN)).toThrow("Invalid runtime proxy settings");
    }
  });
});

describe("runtime answers", () => {
  it("refuses login guidance that could run more than one line", () => {
    const guidance = { runtimeId: "codex", shell: "posix", command: "codex login" };
    expect(readLoginGuidance(guidance).command).toBe("codex login");
    for (const command of ["codex login\nrm -rf ~", "codex\r", "a\0b", "   ", "x".repeat(32_769)]) {
      expect(() => readLoginGuidance({ ...guidance, command })).toThrow("Invalid private Codex login guidance");
    }
  });

  it("checks model lists and form options", () => {
    const models = { runtimeId: "codex", revision: 1, models: [{ id: "m", label: "M", defaultReasoningEffort: "low" }], selectedEffort: null };
    expect(readRuntimeModels(models, "codex")).not.toBeNull();
    expect(readRuntimeModels({ ...models, source: "guessed" }, "codex")).toBeNull();
    expect(readRuntimeModels(models, "pi")).toBeNull();
    const form = {
      runtimeId: "codex",
      use: "ready",
      version: "1.0",
      path: null,
      fingerprint: null,
      defaultModelId: null,
      modelSource: "live",
      effortSupported: true,
      revision: 3,
      models: [],
      selected: { modelId: null, effort: null },
      sharedWith: [{ agentId: AG, displayName: "Mira" }],
    };
    expect(readRuntimeFormOptions(form, "codex")).not.toBeNull();
    expect(readRuntimeFormOptions({ ...form, use: "maybe" }, "codex")).toBeNull();
    expect(readRuntimeFormOptions({ ...form, models: Array(257).fill({ id: "m", label: "M" }) }, "codex")).toBeNull();
  });
});

describe("archive answers", () => {
  const agent = { agentId: AG, configRevision: 4, agentEpoch: 7 };
  const answer = (change: Record<string, unknown> = {}) => ({
    agent: { agentId: AG, kind: "colleague", state: "archived", configRevision: 4, agentEpoch: 8, ...change },
    pausedSchedules: 1,
  });

  it("takes an epoch raised by exactly one", () => {
    expect(readArchiveResult(answer(), agent, true)).not.toBeNull();
    expect(readArchiveResult(answer({ agentEpoch: 9 }), agent, true)).toBeNull();
    expect(readArchiveResult(answer({ state: "active" }), agent, true)).toBeNull();
    expect(readArchiveResult(answer({ state: "active" }), agent, false)).not.toBeNull();
  });
});

describe("extension views", () => {
  const tool = (toolId: string) => ({ toolId, name: toolId, description: "" });
  const source = (change: Record<string, unknown> = {}) => ({
    sourceId: "files",
    sourceRevision: HEX,
    name: "Files",
    executableSummary: "files-mcp",
    description: "Reads files",
    kind: "workspace",
    transport: "stdio",
    status: "ready",
    enabled: true,
    workspaceEnabled: true,
    assignedAgentCount: 1,
    allowedTools: ["read"],
    tools: [tool("read"), tool("write")],
    ...change,
  });
  const view = (sources: unknown[], change: Record<string, unknown> = {}) => ({
    workspaceId: WS,
    resourceGeneration: GEN,
    revision: 1,
    readOnly: false,
    sources,
    ...change,
  });
  const scope = { workspaceId: WS, resourceGeneration: GEN };

  it("accepts a valid Workspace view and a valid colleague view", () => {
    expect(readExtensionView(view([source()]), scope).sources).toHaveLength(1);
    const agentSource = source({ assignmentEnabled: true, assignedTools: ["read"], effectiveTools: ["read"] });
    expect(readExtensionView(view([agentSource], { agentId: AG, agentEpoch: 2 }), { ...scope, agentId: AG, agentEpoch: 2 })).toBeTruthy();
  });

  it.each([
    ["another generation", view([], { resourceGeneration: "x" }), EXTENSION_ERRORS.view],
    ["an agent field in a Workspace view", view([], { agentId: AG }), EXTENSION_ERRORS.view],
    ["a duplicate source", view([source(), source()]), EXTENSION_ERRORS.duplicate],
    ["an allowed tool it does not have", view([source({ allowedTools: ["delete"] })]), EXTENSION_ERRORS.source],
    ["a short source revision", view([source({ sourceRevision: "abc" })]), EXTENSION_ERRORS.source],
    ["callable without a manager status", view([source({ callable: true })]), EXTENSION_ERRORS.manager],
    ["callable in a read-only view", view([source({ callable: true, managerStatus: "reviewed" })], { readOnly: true }), EXTENSION_ERRORS.callable],
    ["callable without tools", view([source({ callable: true, managerStatus: "reviewed", allowedTools: [] })]), EXTENSION_ERRORS.callable],
    ["a call code of another form", view([source({ lastCall: { at: "2026-01-01T00:00:00.000Z", durationMs: 3, toolId: "read", outcome: "denied", code: "E1" } })]), EXTENSION_ERRORS.invocation],
  ])("refuses %s", (_, value, message) => {
    expect(() => readExtensionView(value, scope)).toThrow(message);
  });

  it("refuses a colleague's effective tool that is not assigned", () => {
    const agentSource = source({ assignmentEnabled: true, assignedTools: [], effectiveTools: ["read"] });
    expect(() => readExtensionView(view([agentSource], { agentId: AG, agentEpoch: 2 }), { ...scope, agentId: AG, agentEpoch: 2 })).toThrow(
      EXTENSION_ERRORS.source,
    );
  });
});

describe("tool-server reviews", () => {
  const scope = { workspaceId: WS, resourceGeneration: GEN };
  const list = (change: Record<string, unknown> = {}) => ({
    ...scope,
    revision: 1,
    allowed: true,
    readOnly: false,
    reason: null,
    sources: [{ sourceId: "files", recordId: RECORD, name: "Files", status: "candidate", reason: null }],
    ...change,
  });
  const detail = (change: Record<string, unknown> = {}) => ({
    ...scope,
    revision: 1,
    recordId: RECORD,
    sourceId: "files",
    name: "Files",
    transport: "stdio",
    phase: "tools",
    reason: null,
    hasReview: true,
    canInspect: false,
    canApprove: true,
    network: "proxy_only",
    credentials: "none",
    binaryPath: "/usr/bin/files-mcp",
    packagePath: null,
    launchSummary: "files-mcp --stdio",
    binaryDigest: HEX,
    packageDigest: HEX,
    tools: [{ name: "read", description: "", schemaDigest: HEX, effect: "read", schema: {} }],
    ...change,
  });

  it("checks the list's scope and shape", () => {
    expect(readReviewList(list(), scope).sources).toHaveLength(1);
    expect(() => readReviewList(list({ revision: -1 }), scope)).toThrow(REVIEW_ERRORS.scope);
    expect(() => readReviewList(list({ allowed: false }), scope)).toThrow(REVIEW_ERRORS.list);
    expect(() => readReviewList(list({ reason: "guessing" }), scope)).toThrow(REVIEW_ERRORS.list);
  });

  it.each([
    ["another record", { recordId: "0123abcd-0000-4000-8000-000000000000" }],
    ["approval without tools", { tools: [] }],
    ["approval without digests", { packageDigest: null }],
    ["inspection outside the code phase", { canInspect: true }],
    ["network access", { network: "direct" }],
    ["an oversized schema", { tools: [{ name: "read", description: "", schemaDigest: HEX, effect: "read", schema: { text: "x".repeat(33_000) } }] }],
  ])("refuses a detail with %s", (_, change) => {
    expect(readReviewDetail(detail(), scope, RECORD).canApprove).toBe(true);
    expect(() => readReviewDetail(detail(change), scope, RECORD)).toThrow(REVIEW_ERRORS.detail);
  });
});
