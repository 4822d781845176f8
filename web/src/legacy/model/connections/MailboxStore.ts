// The company mailbox page: everything loaded at once and again every five
// seconds, the project's tasks and the open task, and the writes, one at a
// time, each carrying its request key. An offline copy refuses every write.
// Answers that arrive after the page closed or the Space changed are dropped.

import { isObject, type JsonObject } from "../../../lib/json";
import { Store } from "../../../lib/store";
import { readAgents, readConnections, readOutbox, readResults, readTask, readTasks, type DeskAgent, type DeskTask, type MailConnection, type OutboxMessage, type TaskResult } from "./mailbox";
import { RequestKeyStore } from "./requestKeys";

export const MAILBOX_REFRESH_MS = 5_000;
export const OFFLINE_REFUSAL = "This is an offline copy. Reconnect to Desk before making changes.";

export interface MailboxClient {
  supports(method: string): boolean;
  taskbusRequest(profileId: string, spaceId: string, operation: string, input?: unknown): Promise<unknown>;
  mailConnections(profileId: string, spaceId: string): Promise<unknown>;
  mailRuntimeStatus(profileId: string, spaceId: string): Promise<unknown>;
  mailCommand(profileId: string, spaceId: string, operation: string, input?: unknown): Promise<unknown>;
}

export interface MailboxSpace {
  readonly id: string;
  readonly profileId: string;
  readonly name: string;
}

export interface DeskProject {
  readonly id: string;
  readonly name: string;
  readonly grants: Readonly<Record<string, readonly string[]>>;
  readonly memberGrants: Readonly<Record<string, readonly string[]>>;
  readonly revision: number;
}

export interface DeskMember {
  readonly id: string;
  readonly name: string;
  readonly role: string;
  readonly state: string;
  readonly agentIds: readonly string[];
  readonly revision: number;
}

export interface TaskDetail {
  readonly task: DeskTask;
  readonly results: readonly TaskResult[];
  readonly events: readonly { readonly id: string; readonly action: string; readonly actor: string; readonly detail: string }[];
}

export interface MailboxState {
  readonly me: { readonly id: string; readonly name: string; readonly role: string } | null;
  readonly agents: readonly DeskAgent[];
  readonly projects: readonly DeskProject[];
  readonly connections: readonly MailConnection[];
  readonly admin: boolean;
  readonly memberId: string;
  readonly members: readonly DeskMember[];
  readonly runtime: { readonly ready: boolean; readonly reason: string } | null;
  readonly offline: boolean;
  readonly projectId: string;
  readonly tasks: readonly DeskTask[];
  readonly detail: TaskDetail | null;
  readonly busy: boolean;
  readonly error: string | null;
  readonly success: string | null;
  readonly outbox: readonly OutboxMessage[];
  readonly outboxBusy: boolean;
  readonly outboxError: string | null;
}

const messageOf = (error: unknown) => (error instanceof Error ? error.message : String(error));
const strings = (value: unknown): string[] => (Array.isArray(value) ? value.filter((entry): entry is string => typeof entry === "string") : []);
const grantsOf = (value: unknown): Record<string, string[]> => (isObject(value) ? Object.fromEntries(Object.entries(value).map(([id, grants]) => [id, strings(grants)])) : {});
const listOf = (value: unknown, key: string): JsonObject[] => (isObject(value) && Array.isArray(value[key]) ? (value[key] as unknown[]).filter(isObject) : []);
const isOffline = (value: unknown) => isObject(value) && value.offline === true;

function readProjects(value: unknown): DeskProject[] {
  return listOf(value, "projects").map((entry) => ({
    id: String(entry.id ?? ""),
    name: typeof entry.name === "string" ? entry.name : String(entry.id ?? ""),
    grants: grantsOf(entry.grants),
    memberGrants: grantsOf(entry.memberGrants),
    revision: typeof entry.revision === "number" ? entry.revision : 0,
  }));
}

function readMembers(value: unknown): DeskMember[] {
  return listOf(value, "members").map((entry) => ({
    id: String(entry.id ?? ""),
    name: typeof entry.name === "string" ? entry.name : "",
    role: typeof entry.role === "string" ? entry.role : "member",
    state: typeof entry.state === "string" ? entry.state : "active",
    agentIds: strings(entry.agentIds),
    revision: typeof entry.revision === "number" ? entry.revision : 0,
  }));
}

function readDetail(value: unknown): TaskDetail | null {
  if (!isObject(value) || !isObject(value.task)) return null;
  const events = (Array.isArray(value.events) ? value.events : []).filter(isObject).map((event) => ({
    id: String(event.id ?? ""),
    action: String(event.action ?? ""),
    actor: String(event.actor ?? ""),
    detail: String(event.detail ?? ""),
  }));
  return { task: readTask(value.task), results: readResults(value.results), events };
}

const EMPTY: MailboxState = {
  me: null, agents: [], projects: [], connections: [], admin: false, memberId: "", members: [], runtime: null,
  offline: false, projectId: "", tasks: [], detail: null, busy: false, error: null, success: null,
  outbox: [], outboxBusy: false, outboxError: null,
};

export class MailboxStore extends Store<MailboxState> {
  private fresh = 0;
  private timer: ReturnType<typeof setInterval> | null = null;
  readonly keys: RequestKeyStore;

  constructor(
    private readonly client: MailboxClient,
    private readonly space: MailboxSpace,
    keys?: RequestKeyStore,
  ) {
    super(EMPTY);
    this.keys = keys ?? new RequestKeyStore();
  }

  private patch(change: Partial<MailboxState>): void {
    this.setSnapshot({ ...this.getSnapshot(), ...change });
  }

  private bus(operation: string, input: Record<string, unknown> = {}): Promise<unknown> {
    return this.client.taskbusRequest(this.space.profileId, this.space.id, operation, input);
  }

  open(): void {
    void this.reload();
    this.timer = setInterval(() => {
      if (typeof document !== "undefined" && document.visibilityState !== "visible") return;
      if (this.getSnapshot().busy) return;
      void this.reload().then(() => this.loadDetail());
    }, MAILBOX_REFRESH_MS);
  }

  close(): void {
    this.fresh += 1;
    if (this.timer) clearInterval(this.timer);
  }

  async reload(): Promise<void> {
    await this.loadAll();
    await this.loadTasks();
  }

  async loadAll(): Promise<void> {
    const number = this.fresh;
    const { profileId, id } = this.space;
    try {
      const [directory, projects, connections, identity, members, runtime] = await Promise.all([
        this.bus("directory"),
        this.bus("projects.list"),
        this.client.mailConnections(profileId, id),
        this.bus("identity"),
        this.bus("members.list"),
        this.client.mailRuntimeStatus(profileId, id),
      ]);
      if (number !== this.fresh) return;
      const listed = readProjects(projects);
      const current = this.getSnapshot().projectId;
      const me = isObject(directory) && isObject(directory.me) ? directory.me : null;
      this.patch({
        me: me ? { id: String(me.id ?? ""), name: String(me.name ?? ""), role: String(me.role ?? "") } : null,
        agents: readAgents(isObject(directory) ? directory.agents : null),
        projects: listed,
        connections: readConnections(isObject(connections) ? connections.connections : null),
        admin: isObject(identity) && identity.admin === true,
        memberId: isObject(identity) && typeof identity.memberId === "string" ? identity.memberId : "",
        members: readMembers(members),
        runtime: isObject(runtime) ? { ready: runtime.ready === true, reason: typeof runtime.reason === "string" ? runtime.reason : "" } : null,
        offline: [directory, projects, connections, identity, members].some(isOffline),
        projectId: listed.some((project) => project.id === current) ? current : (listed[0]?.id ?? ""),
      });
    } catch (error) {
      if (number === this.fresh) this.patch({ error: messageOf(error) });
    }
  }

  async loadTasks(): Promise<void> {
    const number = this.fresh;
    const projectId = this.getSnapshot().projectId;
    if (!projectId) return;
    try {
      const answer = await this.bus("tasks.list", { projectId });
      if (number !== this.fresh || projectId !== this.getSnapshot().projectId) return;
      this.patch({ tasks: readTasks(isObject(answer) ? answer.tasks : null), offline: this.getSnapshot().offline || isOffline(answer) });
    } catch (error) {
      if (number === this.fresh) this.patch({ error: messageOf(error) });
    }
  }

  selectProject(projectId: string): void {
    this.patch({ projectId, tasks: [], detail: null, outbox: [] });
    void this.loadTasks();
  }

  async openTask(taskId: string): Promise<void> {
    const number = this.fresh;
    const projectId = this.getSnapshot().projectId;
    try {
      const detail = readDetail(await this.bus("tasks.get", { taskId }));
      if (number === this.fresh && projectId === this.getSnapshot().projectId) this.patch({ detail, outbox: [], outboxError: null });
      if (detail) await this.loadOutbox(true);
    } catch (error) {
      if (number === this.fresh) this.patch({ error: messageOf(error) });
    }
  }

  closeTask(): void {
    this.patch({ detail: null, outbox: [] });
  }

  private async loadDetail(): Promise<void> {
    const open = this.getSnapshot().detail;
    if (!open) return;
    try {
      const detail = readDetail(await this.bus("tasks.get", { taskId: open.task.id }));
      if (detail && this.getSnapshot().detail?.task.id === open.task.id) this.patch({ detail });
      await this.loadOutbox(false);
    } catch {
      // The next round tries again.
    }
  }

  // One action at a time; an offline copy refuses it before anything is sent.
  private async act(run: () => Promise<unknown>, successText: string | null): Promise<boolean> {
    const state = this.getSnapshot();
    if (state.offline) {
      this.patch({ error: OFFLINE_REFUSAL, success: null });
      return false;
    }
    if (state.busy) return false;
    const number = this.fresh;
    this.patch({ busy: true, error: null, success: null });
    try {
      await run();
      if (number !== this.fresh) return false;
      this.patch({ success: successText });
      await this.reload();
      return true;
    } catch (error) {
      if (number === this.fresh) this.patch({ error: messageOf(error) });
      return false;
    } finally {
      if (number === this.fresh) this.patch({ busy: false });
    }
  }

  private async keyed(operation: string, input: Record<string, unknown>, send: (input: Record<string, unknown>) => Promise<unknown>): Promise<unknown> {
    const requestKey = this.keys.key(operation, input);
    const answer = await send({ ...input, requestKey });
    this.keys.forget(operation, input);
    return answer;
  }

  write(operation: string, input: Record<string, unknown>, successText: string | null): Promise<boolean> {
    return this.act(() => this.keyed(operation, input, (keyed) => this.bus(operation, keyed)), successText);
  }

  mail(operation: string, input: Record<string, unknown>, successText: string | null): Promise<boolean> {
    const { profileId, id } = this.space;
    return this.act(() => this.keyed(`mail.${operation}`, input, (keyed) => this.client.mailCommand(profileId, id, operation, keyed)), successText);
  }

  async reloadDetail(): Promise<void> {
    const open = this.getSnapshot().detail;
    if (open) await this.openTask(open.task.id);
  }

  async loadOutbox(reportErrors: boolean): Promise<void> {
    const open = this.getSnapshot().detail;
    if (!open) return;
    try {
      const answer = await this.bus("outbox.list", { taskId: open.task.id });
      if (this.getSnapshot().detail?.task.id === open.task.id) this.patch({ outbox: readOutbox(isObject(answer) ? answer.messages : null) });
    } catch (error) {
      if (reportErrors) this.patch({ outboxError: messageOf(error) });
    }
  }

  async outboxWrite(operation: string, input: Record<string, unknown>): Promise<boolean> {
    if (this.getSnapshot().offline) {
      this.patch({ outboxError: OFFLINE_REFUSAL });
      return false;
    }
    if (this.getSnapshot().outboxBusy) return false;
    this.patch({ outboxBusy: true, outboxError: null });
    try {
      await this.keyed(operation, input, (keyed) => this.bus(operation, keyed));
      await this.loadOutbox(true);
      return true;
    } catch (error) {
      this.patch({ outboxError: messageOf(error) });
      return false;
    } finally {
      this.patch({ outboxBusy: false });
    }
  }
}
