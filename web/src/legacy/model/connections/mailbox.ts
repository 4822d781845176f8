// The company mailbox and its Desk: the records the engine answers and the
// rules of the page (the gate, the revision a "bind" names, who may dispatch,
// review, release, close and send).

import { isObject, type JsonObject } from "../../../lib/json";

export interface ServerSettings {
  readonly imapHost: string;
  readonly imapPort: number;
  readonly imapSecurity: "tls" | "starttls";
  readonly smtpHost: string;
  readonly smtpPort: number;
  readonly smtpSecurity: "tls" | "starttls";
}

export const DEFAULT_SERVERS: ServerSettings = { imapHost: "", imapPort: 993, imapSecurity: "tls", smtpHost: "", smtpPort: 465, smtpSecurity: "tls" };

// The Feishu mail service's hosts come from the build; without them there is no preset.
export function feishuPreset(hosts: { readonly imap?: string; readonly smtp?: string }): ServerSettings | null {
  if (!hosts.imap || !hosts.smtp) return null;
  return { ...DEFAULT_SERVERS, imapHost: hosts.imap, smtpHost: hosts.smtp };
}

export interface MailConnection {
  readonly id: string;
  readonly mailbox: string;
  readonly provider: string;
  readonly transport: string;
  readonly servers: ServerSettings | null;
  readonly ownership: string;
  readonly ownerMemberId: string;
  readonly projectId: string;
  readonly mainBotId: string;
  readonly receiverMode: string;
  readonly local: boolean;
  readonly paused: boolean;
  readonly phase: string;
  readonly pendingCount: number;
  readonly lastSyncAt: number | null;
  readonly error: string;
  readonly checks: { readonly list: unknown; readonly body: unknown; readonly sending: unknown } | null;
  readonly needsRebind: boolean;
  readonly allowReplies: boolean;
  readonly revision: number;
}

const str = (value: unknown) => (typeof value === "string" ? value : "");
const num = (value: unknown, fallback = 0) => (typeof value === "number" && Number.isFinite(value) ? value : fallback);
const list = (value: unknown): JsonObject[] => (Array.isArray(value) ? value.filter(isObject) : []);

function readServers(value: unknown): ServerSettings | null {
  if (!isObject(value)) return null;
  const security = (entry: unknown) => (entry === "starttls" ? "starttls" : "tls");
  return {
    imapHost: str(value.imapHost),
    imapPort: num(value.imapPort, 993),
    imapSecurity: security(value.imapSecurity),
    smtpHost: str(value.smtpHost),
    smtpPort: num(value.smtpPort, 465),
    smtpSecurity: security(value.smtpSecurity),
  };
}

export function readConnections(value: unknown): MailConnection[] {
  return list(value)
    .filter((entry) => typeof entry.id === "string")
    .map((entry) => ({
      id: entry.id as string,
      mailbox: str(entry.mailbox),
      provider: str(entry.provider),
      transport: str(entry.transport),
      servers: readServers(entry.servers),
      ownership: str(entry.ownership),
      ownerMemberId: str(entry.ownerMemberId),
      projectId: str(entry.projectId),
      mainBotId: str(entry.mainBotId),
      receiverMode: str(entry.receiverMode),
      local: entry.local === true,
      paused: entry.paused === true,
      phase: str(entry.phase),
      pendingCount: num(entry.pendingCount),
      lastSyncAt: typeof entry.lastSyncAt === "number" ? entry.lastSyncAt : null,
      error: str(entry.error),
      checks: isObject(entry.checks) ? { list: entry.checks.list, body: entry.checks.body, sending: entry.checks.sending } : null,
      needsRebind: entry.needsRebind === true,
      allowReplies: entry.allowReplies === true,
      revision: num(entry.revision),
    }));
}

// The revision of the listed connection for a typed address, 0 for a new one.
export function bindRevision(connections: readonly MailConnection[], typed: string): number {
  const address = typed.trim().toLowerCase();
  return connections.find((connection) => connection.mailbox.toLowerCase() === address)?.revision ?? 0;
}

export type MailboxGate = "personal" | "update" | "open";

export const MAILBOX_METHODS = ["mail.connections.list", "mail.command", "mail.runtime.status", "desk.taskbus.request"] as const;

export function mailboxGate(spaceKind: string | undefined, supports: (method: string) => boolean): MailboxGate {
  if (spaceKind !== "organization") return "personal";
  return MAILBOX_METHODS.every(supports) ? "open" : "update";
}

export interface DeskAgent {
  readonly id: string;
  readonly name: string;
  readonly revoked: boolean;
}

export interface DeskTask {
  readonly id: string;
  readonly projectId: string;
  readonly kind: string;
  readonly workType: string;
  readonly title: string;
  readonly body: string;
  readonly state: string;
  readonly targetAgentId: string;
  readonly risk: string;
  readonly releaseVersion: string;
  readonly verificationSteps: string;
  readonly revision: number;
}

export function readAgents(value: unknown): DeskAgent[] {
  return list(value)
    .filter((entry) => typeof entry.id === "string")
    .map((entry) => ({ id: entry.id as string, name: str(entry.name) || (entry.id as string), revoked: entry.revoked === true }));
}

export function readTask(entry: JsonObject): DeskTask {
  return {
    id: str(entry.id),
    projectId: str(entry.projectId),
    kind: str(entry.kind),
    workType: str(entry.workType),
    title: str(entry.title),
    body: str(entry.body),
    state: str(entry.state),
    targetAgentId: str(entry.targetAgentId),
    risk: str(entry.risk),
    releaseVersion: str(entry.releaseVersion),
    verificationSteps: str(entry.verificationSteps),
    revision: num(entry.revision),
  };
}

export const readTasks = (value: unknown): DeskTask[] => list(value).filter((entry) => typeof entry.id === "string").map(readTask);

export const activeAgents = (agents: readonly DeskAgent[]) => agents.filter((agent) => !agent.revoked);

export const canDispatch = (title: string, worker: string, reviewer: string) => title.trim().length > 0 && worker !== "" && reviewer !== "" && worker !== reviewer;

const FINISHED = new Set(["done", "cancelled", "waiting_verification"]);
export const parentCandidates = (tasks: readonly DeskTask[]) => tasks.filter((task) => !FINISHED.has(task.state));

export interface TaskResult {
  readonly summary: string;
  readonly evidence: string;
  readonly hash: string;
}

export function readResults(value: unknown): TaskResult[] {
  return list(value).map((entry) => {
    const body = isObject(entry.body) ? entry.body : {};
    return { summary: str(body.summary), evidence: str(body.evidence), hash: str(entry.result_hash) };
  });
}

// What the open item offers; each note-needing action is off without a note.
export function reviewActions(task: DeskTask, results: readonly TaskResult[], note: string) {
  const review = task.state === "review" && results.length > 0;
  return {
    accept: review,
    reject: review && note.trim().length > 0,
    release: task.kind === "feedback" && task.state === "open",
    close: task.kind === "feedback" && task.state === "waiting_verification",
    closeReady: note.trim().length > 0,
  };
}

export interface OutboxMessage {
  readonly id: string;
  readonly state: string;
  readonly subject: string;
  readonly from: string;
  readonly to: readonly string[];
  readonly body: string;
  readonly contentHash: string;
  readonly revision: number;
  readonly evidence: string;
}

export function readOutbox(value: unknown): OutboxMessage[] {
  return list(value).map((entry) => {
    const body = isObject(entry.body) ? entry.body : {};
    const receipt = isObject(entry.receipt) ? entry.receipt : {};
    return {
      id: str(entry.id),
      state: str(entry.state),
      subject: str(body.subject),
      from: str(body.from),
      to: Array.isArray(body.to) ? body.to.filter((address): address is string => typeof address === "string") : [],
      body: str(body.body),
      contentHash: str(entry.contentHash),
      revision: num(entry.revision),
      evidence: str(receipt.evidence),
    };
  });
}

export const OUTBOX_BADGES: Readonly<Record<string, string>> = {
  draft: "Draft",
  queued: "Queued",
  sending: "Sending",
  sent: "SMTP accepted",
  unknown: "Outcome unknown",
  cancelled: "Cancelled",
  failed: "Verified failure",
};

export function outboxActions(message: OutboxMessage, evidence: string) {
  const proven = evidence.trim().length > 0;
  return {
    confirm: message.state === "draft",
    cancel: message.state === "draft" || message.state === "queued",
    resolve: message.state === "unknown",
    resolveReady: message.state === "unknown" && proven,
  };
}

export const splitAddresses = (text: string) => text.split(",").map((address) => address.trim()).filter((address) => address.length > 0);

// The mailboxes this member may send task mail from, for the task's project.
export function sendingMailboxes(connections: readonly MailConnection[], memberId: string, admin: boolean, projectId: string): MailConnection[] {
  return connections.filter(
    (connection) =>
      (connection.ownerMemberId === memberId || (admin && connection.ownership === "company")) &&
      connection.projectId === projectId &&
      connection.allowReplies &&
      connection.transport === "imap-smtp" &&
      !connection.paused,
  );
}
