// A collaboration client whose answers a test scripts per operation, with
// every call recorded and a way to hold an answer back.

import type { CollaborationResult } from "../../../engine";
import { CollaborationModel, type CollaborationClient } from "../CollaborationModel";

export type Operation = "list" | "bootstrap" | "members" | "history" | "sync" | "send" | "mentioned" | "create";
type Params = Record<string, unknown>;
type Handler = (params: Params) => CollaborationResult | Promise<CollaborationResult>;

export const ok = (value: unknown): CollaborationResult => ({ ok: true, value });
export const refused = (code: string): CollaborationResult => ({ ok: false, error: { code } });

export const ME = "principal-me";

export function bootstrapOf(workspaceId: string, change: { epoch?: number; role?: string; principalId?: string } = {}) {
  return {
    workspaceId,
    displayName: `Name of ${workspaceId}`,
    membership: { principalId: change.principalId ?? ME, epoch: change.epoch ?? 1, role: change.role ?? "OWNER" },
    channels: [
      { id: "c1", displayName: "general" },
      { id: "c2", displayName: "design" },
    ],
    cursor: "s0",
  };
}

export const member = (principalId: string, displayName = principalId, role = "MEMBER") => ({ principalId, displayName, kind: "human", role });

export const message = (id: string, sequence?: string, channelId = "c1") => ({
  id,
  channelId,
  senderPrincipalId: "principal-other",
  body: `body ${id}`,
  createdAt: "2026-01-01T10:00:00Z",
  ...(sequence === undefined ? {} : { sequence }),
});

export interface Deferred {
  readonly promise: Promise<CollaborationResult>;
  resolve(result: CollaborationResult): void;
}

export function deferred(): Deferred {
  let resolve!: (result: CollaborationResult) => void;
  const promise = new Promise<CollaborationResult>((done) => (resolve = done));
  return { promise, resolve };
}

export const flush = async () => {
  for (let i = 0; i < 20; i += 1) await Promise.resolve();
};

export function scriptedCollaboration() {
  const calls: Array<{ readonly operation: Operation; readonly params: Params }> = [];
  const support = { history: true, members: true, mentions: true };
  const sendAnswer: Handler = (params) =>
    ok({
      workspaceId: params.workspaceId,
      channelId: params.channelId,
      senderPrincipalId: ME,
      messageId: `sent-${String(params.idempotencyKey)}`,
      createdAt: "2026-01-01T11:00:00Z",
      sequence: "1000",
      ...(params.mentions ? { mentions: params.mentions } : {}),
    });
  const handlers: Record<Operation, Handler> = {
    list: () => ok({ accountScope: "acct", workspaces: [{ workspaceId: "w1" }, { workspaceId: "w2" }], nextCursor: null }),
    bootstrap: (params) => ok(bootstrapOf(String(params.workspaceId))),
    members: (params) => ok({ workspaceId: params.workspaceId, members: [member(ME, "Me", "OWNER"), member("p2", "Pat"), member("p3", "Kim")], nextCursor: null }),
    history: (params) => ok({ workspaceId: params.workspaceId, channelId: params.channelId, messages: [], nextBefore: null }),
    sync: (params) => ok({ workspaceId: params.workspaceId, events: [], cursor: params.cursor, hasMore: false }),
    send: sendAnswer,
    mentioned: sendAnswer,
    create: (params) => ok({ workspaceId: params.workspaceId, channel: { id: `c-${String(params.slug)}`, displayName: params.displayName } }),
  };
  const run = (operation: Operation, params: Params) => {
    calls.push({ operation, params });
    return Promise.resolve(handlers[operation](params));
  };
  const client: CollaborationClient = {
    listCollaborationWorkspaces: (cursor) => run("list", cursor === undefined ? {} : { cursor }),
    bootstrapCollaborationWorkspace: (workspaceId, accountScope) => run("bootstrap", { workspaceId, accountScope }),
    syncCollaborationWorkspace: (workspaceId, cursor, accountScope) => run("sync", { workspaceId, cursor, accountScope }),
    sendCollaborationMessage: (params) => run("send", params),
    createCollaborationChannel: (params) => run("create", params),
    listCollaborationMembers: (params) => run("members", params),
    readCollaborationHistory: (params) => run("history", params),
    sendCollaborationMentionedMessage: (params) => run("mentioned", params),
    supportsCollaborationHistory: () => support.history,
    supportsCollaborationMembers: () => support.members,
    supportsCollaborationMentions: () => support.mentions,
  };
  let keys = 0;
  const model = new CollaborationModel(client, () => `key-${(keys += 1)}`);
  const callsOf = (operation: Operation) => calls.filter((call) => call.operation === operation).map((call) => call.params);

  /** The directory loaded and `workspaceId` ready on its first channel, with its history and roster. */
  async function open(workspaceId = "w1") {
    await model.loadDirectory();
    await model.selectWorkspace(workspaceId);
    await flush();
  }

  return { model, client, handlers, support, calls, callsOf, open };
}
