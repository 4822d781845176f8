import { describe, expect, it } from "vitest";
import { readCapabilities } from "./capabilities";
import { readChangeNotice } from "./changeNotice";
import { readWorkspaceDevConnection } from "./connectionRecord";
import { readWorkspaceDirectory } from "./directory";
import { readMediaDescription, readMediaItem } from "./media";
import {
  readActivity,
  readConnectionModels,
  readCreatedWorkspace,
  readLoginInstructions,
  readNativeSessionReset,
  readRunStart,
  readUpdateLease,
} from "./methodResults";
import { readAssistantPreview } from "./previewRecord";
import { readSendReceipt } from "./sendReceipt";
import { PRODUCTION_CONNECTION } from "../testing/coreHarness";
import {
  AGENT_ID,
  MEDIA_ID,
  OTHER_UUID,
  UUID,
  validDirectory,
  validPreview,
  validReceipt,
  validView,
  WORKSPACE_ID,
} from "../testing/validRecords";
import { readWorkspaceView } from "./workspaceView";

const DELETE = Symbol("delete");

// A copy of the record with one value at a dotted path replaced or removed.
function changed(record: Record<string, unknown>, path: string, value: unknown): Record<string, unknown> {
  const copy = structuredClone(record);
  const keys = path.split(".");
  const last = keys.pop() as string;
  let target: Record<string, unknown> = copy;
  for (const key of keys) target = target[key] as Record<string, unknown>;
  if (value === DELETE) delete target[last];
  else target[last] = value;
  return copy;
}

type Case = readonly [path: string, value: unknown];

function describeRecord(
  name: string,
  read: (value: unknown) => unknown,
  valid: () => Record<string, unknown>,
  accepted: readonly Case[],
  refused: readonly Case[],
) {
  describe(name, () => {
    it("accepts the valid record", () => {
      expect(read(valid())).not.toBeNull();
    });
    it.each(accepted)("accepts %s = %j", (path, value) => {
      expect(read(changed(valid(), path, value))).not.toBeNull();
    });
    it.each(refused)("drops the record when %s = %j", (path, value) => {
      expect(read(changed(valid(), path, value))).toBeNull();
    });
  });
}

describeRecord("preview record", readAssistantPreview, validPreview,
  [
    ["historyStart", 4000],
    ["seq", 4096],
    ["text", "x".repeat(24000)],
    ["nativeTurnId", `a${"b".repeat(199)}`],
    ["text", "emoji \u{1F600} and \u00a0 are fine"],
  ],
  [
    ...Object.keys(validPreview()).map((field): Case => [field, DELETE]),
    ["extra", "field"],
    ["schemaVersion", 2],
    ["workspaceId", UUID],
    ["workspaceId", `ws_${UUID.toUpperCase()}`],
    ["agentId", `ws_${UUID}`],
    ["resourceGeneration", "gen-7"],
    ["sessionId", UUID.toUpperCase()],
    ["runId", `${UUID}\n`],
    ["historyStart", -1],
    ["historyStart", 4001],
    ["historyStart", 1.5],
    ["seq", 0],
    ["seq", 4097],
    ["nativeTurnId", "-leading-dash"],
    ["nativeTurnId", `a${"b".repeat(200)}`],
    ["itemId", "has space"],
    ["text", ""],
    ["text", "x".repeat(24001)],
    ["text", "vertical\u000btab"],
    ["text", "nul\u0000"],
    ["text", "delete\u007f"],
    ["text", "c1\u0085control"],
    ["draft", false],
    ["evidenceVerified", true],
    ["evidenceVerified", null],
  ],
);

describeRecord("directory", readWorkspaceDirectory, validDirectory,
  [
    ["activeWorkspaceId", null],
    ["executionMode", DELETE],
    ["workspaces", []],
    ["workspaces.0.role", DELETE],
  ],
  [
    ["syntheticOnly", "false"],
    ["revision", -1],
    ["revision", 1.5],
    ["revision", DELETE],
    ["activeWorkspaceId", "home"],
    ["workspaces", DELETE],
    ["workspaces.0.workspaceId", `WS_${UUID}`],
    ["workspaces.1.active", DELETE],
    ["workspaces.1.label", null],
    ["workspaces.0.role", 1],
  ],
);

describeRecord("Workspace view", readWorkspaceView, validView,
  [
    ["executionMode", DELETE],
    ["connections", DELETE],
    ["approvals", DELETE],
    ["runtimeOptions", DELETE],
    ["inheritance", null],
    ["agents.0.configRevision", "rev-3"],
    ["agents.0.runtime", null],
    ["agents.0.permissionTier", DELETE],
    ["conversation.runId", UUID],
    ["conversation.revision", DELETE],
    ["conversation.pendingQuestion", { id: "q-1", question: "Which?" }],
    ["conversation.pendingInteractions", DELETE],
    ["conversation.messageTimings", new Array(16).fill({})],
    ["conversation.contextCompactions", new Array(32).fill({})],
    ["connections.defaultConnectionId", null],
  ],
  [
    ["workspaceId", `ws_${UUID.toUpperCase()}`],
    ["resourceGeneration", ""],
    ["selectedAgentId", UUID],
    ["agents", DELETE],
    ["agents", {}],
    ["agents.0.agentId", `ag_${UUID}x`],
    ["agents.0.kind", "helper"],
    ["agents.1.state", "deleted"],
    ["agents.0.agentEpoch", -1],
    ["agents.0.runtime", { id: "pi" }],
    ["agents.0.permissionTier", "full"],
    ["conversation", DELETE],
    ["conversation.state", DELETE],
    ["conversation.history", DELETE],
    ["conversation.history.0.role", "system"],
    ["conversation.history.0.content", ["parts"]],
    ["conversation.history.1.text", DELETE],
    ["conversation.pendingQuestion", { id: "" }],
    ["conversation.pendingInteractions.0.delivery", "later"],
    ["conversation.resumeAdmission", { reason: "x" }],
    ["conversation.nativeSession", { runtimeId: "pi" }],
    ["conversation.messageTimings", new Array(17).fill({})],
    ["conversation.contextCompactions", new Array(33).fill({})],
    ["conversation.runtimeStages", {}],
    ["connections", null],
    ["connections.revision", DELETE],
    ["connections.connections.0.id", 1],
    ["approvals.1.id", DELETE],
    ["runtimeOptions.0.available", "yes"],
    ["inheritance", "pending"],
  ],
);

describeRecord("send receipt", readSendReceipt, validReceipt,
  [["runId", UUID]],
  [
    ["state", "pending"],
    ["runId", DELETE],
    ["runId", ""],
    ["requestId", UUID.toUpperCase()],
    ["agentId", AGENT_ID.replace("ag_", "ag-")],
    ["resourceGeneration", ""],
  ],
);

describe("send receipt without a run", () => {
  it.each([["rejected"], ["unknown"]])("accepts a %s receipt without runId", (state) => {
    const receipt = changed(changed(validReceipt(), "state", state), "runId", DELETE);
    expect(readSendReceipt(receipt)).not.toBeNull();
  });
});

describe("small results", () => {
  it.each([
    ["a created Workspace", () => readCreatedWorkspace({ workspaceId: WORKSPACE_ID }), { workspaceId: WORKSPACE_ID }],
    ["a created Workspace with a bad id", () => readCreatedWorkspace({ workspaceId: "ws_1" }), null],
    ["activity", () => readActivity({ running: false }), { running: false }],
    ["activity as text", () => readActivity({ running: "no" }), null],
    ["an update lease", () => readUpdateLease({ id: "lease-1" }), { id: "lease-1" }],
    ["an update lease without id", () => readUpdateLease({ id: "" }), null],
    ["a run start", () => readRunStart({ runId: UUID }), { runId: UUID }],
    ["a run start without run", () => readRunStart({}), {}],
    ["a run start with a numeric run", () => readRunStart({ runId: 4 }), null],
    ["a native reset", () => readNativeSessionReset({ requestId: UUID, revision: 3 }, UUID, 2), { requestId: UUID, revision: 3 }],
    ["a native reset that does not move on", () => readNativeSessionReset({ requestId: UUID, revision: 2 }, UUID, 2), null],
    ["a native reset for another request", () => readNativeSessionReset({ requestId: OTHER_UUID, revision: 3 }, UUID, 2), null],
    ["login instructions", () => readLoginInstructions({ runtimeId: "codex", shell: "posix", command: "codex login" }), { runtimeId: "codex", shell: "posix", command: "codex login" }],
    ["login instructions for another shell", () => readLoginInstructions({ runtimeId: "codex", shell: "fish", command: "x" }), null],
  ])("reads %s", (_name, read, expected) => {
    expect(read()).toEqual(expected);
  });

  const models = { connectionId: "c1", source: "live", revision: 0, models: [{ id: "m", label: "M", supportedReasoningEfforts: ["low"] }] };

  it.each([
    ["a model list", models, "c1", true],
    ["a model list for another connection", models, "c2", false],
    ["a model list with an unknown source", { ...models, source: "cached" }, "c1", false],
    ["a model list with bad efforts", { ...models, models: [{ id: "m", label: "M", supportedReasoningEfforts: [1] }] }, "c1", false],
    ["a model list without labels", { ...models, models: [{ id: "m" }] }, "c1", false],
  ])("checks %s", (_name, result, connectionId, ok) => {
    expect(readConnectionModels(result, connectionId) !== null).toBe(ok);
  });
});

describe("media", () => {
  it.each([
    [{ id: MEDIA_ID, mime: "image/png", bytes: 1 }, true],
    [{ id: MEDIA_ID, mime: "text/plain", bytes: 10 }, true],
    [{ id: MEDIA_ID, mime: "image/PNG", bytes: 1 }, false],
    [{ id: MEDIA_ID, mime: "image/svg+xml", bytes: 1 }, false],
    [{ id: MEDIA_ID, mime: "image/png", bytes: 0 }, false],
    [{ id: MEDIA_ID.toUpperCase(), mime: "image/png", bytes: 1 }, false],
    [{ id: MEDIA_ID.slice(2), mime: "image/png", bytes: 1 }, false],
  ])("media item %j valid: %s", (item, ok) => {
    expect(readMediaItem(item) !== null).toBe(ok);
  });

  it.each([
    [{ state: "ready", media: { id: MEDIA_ID, mime: "video/mp4", bytes: 5 } }, { state: "ready", media: { id: MEDIA_ID, mime: "video/mp4", bytes: 5 } }],
    [{ state: "ready" }, null],
    [{ state: "outside" }, { state: "outside" }],
    [{ state: "missing", media: null }, { state: "missing" }],
    [{ state: "failed", reason: "symlink" }, { state: "failed", reason: "symlink" }],
    [{ state: "failed" }, { state: "failed" }],
    [{ state: "failed", reason: "permissions" }, null],
    [{ state: "gone" }, null],
  ])("media description %j", (description, expected) => {
    expect(readMediaDescription(description)).toEqual(expected);
  });
});

describe("connection record and notices", () => {
  it.each([
    ["instanceId of 35 characters", { instanceId: "x".repeat(35) }],
    ["root that is not text", { root: null }],
    ["a record that is a list", null],
  ])("refuses a connection record with %s", (_name, change) => {
    const record = change === null ? [PRODUCTION_CONNECTION] : { ...PRODUCTION_CONNECTION, ...change };
    expect(readWorkspaceDevConnection(record)).toBeNull();
  });

  it("reads change notices", () => {
    expect(readChangeNotice({ workspaceId: WORKSPACE_ID, agentId: AGENT_ID })).toEqual({ workspaceId: WORKSPACE_ID, agentId: AGENT_ID });
    expect(readChangeNotice({ agentId: AGENT_ID })).toBeNull();
  });

  it("reads capability lists all or nothing", () => {
    expect([...readCapabilities(["workspace.v1", "a"])]).toEqual(["workspace.v1", "a"]);
    expect(readCapabilities(["workspace.v1", "A"]).size).toBe(0);
  });
});
