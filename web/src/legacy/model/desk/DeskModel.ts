// The organization desk of the "groups" zone: the organization directory,
// the board per organization, task dossiers and the changes the engine
// makes. Nothing is polled: the board is read on request and after changes.

import { Store } from "../../../lib/store";
import { personalWorkspace } from "../conversations/companyAccess";
import type { WindowLocale } from "../window/LegacyWindowModel";
import { deskBoardReducer, EMPTY_DESK_BOARD, entryOf, profileRevision, type DeskBoardAction, type DeskBoardState } from "./deskBoardState";
import {
  readDeskConnections,
  readDeskSnapshot,
  readDeskTaskDetails,
  readOrganizationList,
  type DeskConnectionList,
  type DeskState,
  type DeskTaskDetails,
  type OrganizationList,
  type OrganizationRecord,
} from "./deskRecords";
import { DESK_TEXTS } from "./deskTexts";
import { withUnchangedTasks } from "./sameTasks";

export const DESK_FEATURE = "collaboration.remote.v1";
export const DESK_CHANGE_METHODS = ["desk.task.create", "desk.task.claim", "desk.task.ack", "desk.task.transition", "desk.task.complete", "desk.task.cancel", "desk.task.comment"] as const;
const DIRECTORY_ERROR_UNITS = 240;

export type DirectoryPhase = "idle" | "loading" | "ready" | "error" | "unsupported";

export interface DeskDirectory {
  readonly phase: DirectoryPhase;
  readonly organizations: OrganizationList | null;
  readonly desk: DeskConnectionList | null;
  readonly error: string;
}

export interface DeskModelState {
  readonly directory: DeskDirectory;
  readonly board: DeskBoardState;
  readonly filter: DeskState;
  readonly switchingProfileId: string | null;
}

type Params = Record<string, unknown>;

export interface DeskClient {
  supports(method: string): boolean;
  supportsFeature(name: string): boolean;
  listOrganizationConnections(cwd?: string): Promise<unknown>;
  listDeskConnections(): Promise<unknown>;
  deskSnapshot(profileId: string, state?: string): Promise<unknown>;
  getDeskTask(profileId: string, taskId: string): Promise<unknown>;
  createDeskTask(profileId: string, draft: Params): Promise<unknown>;
  claimDeskTask(profileId: string, taskId: string): Promise<unknown>;
  ackDeskTask(profileId: string, taskId: string): Promise<unknown>;
  transitionDeskTask(profileId: string, taskId: string, change: Params): Promise<unknown>;
  completeDeskTask(profileId: string, taskId: string, completion: Params): Promise<unknown>;
  cancelDeskTask(profileId: string, taskId: string, detail: string, claimFence?: unknown): Promise<unknown>;
  commentDeskTask(profileId: string, taskId: string, body: string): Promise<unknown>;
}

export interface DeskHost {
  client(): DeskClient | null;
  home(): string;
  locale(): WindowLocale;
  // The window keeps the organization list for its other uses.
  takeOrganizations(answer: unknown): void;
  activeSpaceId(): string;
  switchSpace(spaceId: string): Promise<boolean>;
  setError(text: string): void;
}

export interface WorkDraft {
  readonly kind: "feedback" | "dispatch";
  readonly title: string;
  readonly body: string;
  readonly risk: "low" | "high";
  readonly priority: string;
  readonly severity: string;
}

export type TaskChange =
  | { readonly kind: "claim" }
  | { readonly kind: "ack" }
  | { readonly kind: "transition"; readonly change: Params }
  | { readonly kind: "complete"; readonly completion: Params }
  | { readonly kind: "cancel"; readonly detail: string; readonly claimFence?: string | number }
  | { readonly kind: "comment"; readonly body: string };

const messageOf = (error: unknown): string => (error instanceof Error ? error.message : String(error));

/** The Space an organization works in. */
export function organizationSpace(organization: Pick<OrganizationRecord, "id" | "spaceId" | "tenantId">): string {
  if (organization.spaceId) return organization.spaceId;
  return organization.tenantId ? `org:${organization.tenantId}` : `org-profile:${organization.id}`;
}

export class DeskModel extends Store<DeskModelState> {
  // The organization the settings made active, selected by the next directory read.
  private activated: string | null = null;
  private directoryGeneration = 0;
  // Board and task reads count together.
  private readGeneration = 0;

  constructor(private readonly host: DeskHost) {
    super({ directory: { phase: "idle", organizations: null, desk: null, error: "" }, board: EMPTY_DESK_BOARD, filter: "open", switchingProfileId: null });
  }

  private get state(): DeskModelState {
    return this.getSnapshot();
  }

  private update(change: Partial<DeskModelState>): void {
    this.setSnapshot({ ...this.state, ...change });
  }

  private dispatch(action: DeskBoardAction): void {
    const board = deskBoardReducer(this.state.board, action);
    if (board !== this.state.board) this.update({ board });
  }

  private texts() {
    return DESK_TEXTS[this.host.locale()];
  }

  /** All seven change methods are there, so the board may change work. */
  canManage(): boolean {
    const client = this.host.client();
    return client !== null && DESK_CHANGE_METHODS.every((method) => client.supports(method));
  }

  /** Forgets everything read and any switch under way, as after a connection or Space change. */
  reset(): void {
    this.forget();
    this.update({ switchingProfileId: null });
  }

  private forget(): void {
    this.directoryGeneration += 1;
    this.readGeneration += 1;
    this.update({ directory: { ...this.state.directory, phase: "idle" }, board: EMPTY_DESK_BOARD });
  }

  /** An organization the settings made active: the directory is read again, then it is selected. */
  showActivated(id: string): Promise<void> {
    this.activated = id;
    this.forget();
    return this.loadDirectory();
  }

  async loadDirectory(): Promise<void> {
    const client = this.host.client();
    if (!client) return;
    const generation = ++this.directoryGeneration;
    const stale = () => generation !== this.directoryGeneration || this.host.client() !== client;
    this.update({ directory: { ...this.state.directory, phase: "loading" } });
    const cwd = personalWorkspace(this.host.home()) ?? undefined;
    try {
      const [organizationAnswer, deskAnswer] = await Promise.all([client.listOrganizationConnections(cwd), client.listDeskConnections()]);
      if (stale()) return;
      if (organizationAnswer !== null) this.host.takeOrganizations(organizationAnswer);
      const organizations = readOrganizationList(organizationAnswer);
      const desk = readDeskConnections(deskAnswer);
      if (!organizations || !desk || !client.supportsFeature(DESK_FEATURE)) {
        this.update({ directory: { phase: "unsupported", organizations, desk, error: "" } });
        return;
      }
      this.update({ directory: { phase: "ready", organizations, desk, error: "" } });
      this.dispatch({
        type: "directorySynced",
        profiles: organizations.connections.map((organization) => ({
          profileId: organization.id,
          revision: profileRevision(organization, desk.connections.find((entry) => entry.profileId === organization.id)),
        })),
        preferredProfileId: organizations.connections.find((organization) => organization.active)?.id,
      });
      const activated = this.takeActivated();
      if (activated && organizations.connections.some((organization) => organization.id === activated)) {
        this.dispatch({ type: "selectProfile", profileId: activated });
      }
    } catch (error) {
      if (stale()) return;
      const message = messageOf(error).slice(0, DIRECTORY_ERROR_UNITS);
      this.update({ directory: { ...this.state.directory, phase: "error", error: message } });
      if (this.takeActivated()) this.host.setError(message);
    }
  }

  private takeActivated(): string | null {
    const id = this.activated;
    this.activated = null;
    return id;
  }

  setFilter(filter: DeskState): void {
    this.update({ filter });
  }

  async readBoard(profileId: string, state: DeskState | undefined = this.state.filter): Promise<void> {
    const client = this.host.client();
    if (!client) return;
    if (state) this.update({ filter: state });
    const generation = ++this.readGeneration;
    this.dispatch({ type: "snapshotStarted", profileId, generation });
    try {
      const data = readDeskSnapshot(await client.deskSnapshot(profileId, state));
      if (!data) throw new Error(this.texts().noSnapshot);
      const previous = entryOf(this.state.board.snapshotsByProfile, profileId).data;
      this.dispatch({ type: "snapshotSucceeded", profileId, generation, data: withUnchangedTasks(previous, data) });
    } catch (error) {
      this.dispatch({ type: "snapshotFailed", profileId, generation, error: messageOf(error).slice(0, DIRECTORY_ERROR_UNITS) });
    }
  }

  openTask(profileId: string, taskId: string): Promise<void> {
    this.dispatch({ type: "openTask", profileId, taskId });
    return this.readTask(profileId, taskId);
  }

  closeTask(): void {
    this.dispatch({ type: "closeTask" });
  }

  async readTask(profileId: string, taskId: string): Promise<void> {
    const client = this.host.client();
    if (!client) return;
    const generation = ++this.readGeneration;
    this.dispatch({ type: "taskStarted", profileId, taskId, generation });
    try {
      const data = readDeskTaskDetails(await client.getDeskTask(profileId, taskId));
      if (!data) throw new Error(this.texts().noTaskDetails);
      this.dispatch({ type: "taskSucceeded", profileId, taskId, generation, data });
    } catch (error) {
      this.dispatch({ type: "taskFailed", profileId, taskId, generation, error: messageOf(error).slice(0, DIRECTORY_ERROR_UNITS) });
    }
  }

  // A change answers the task's details; a missing client or a null answer means an engine without it.
  private async change(ask: (client: DeskClient) => Promise<unknown>): Promise<DeskTaskDetails> {
    const client = this.host.client();
    if (!client) throw new Error(this.texts().noManagement);
    const details = readDeskTaskDetails(await ask(client));
    if (!details) throw new Error(this.texts().noManagement);
    return details;
  }

  /** Files new work, then reads the board again and opens it; throws the engine's refusal. */
  async createWork(profileId: string, draft: WorkDraft): Promise<void> {
    const details = await this.change((client) => client.createDeskTask(profileId, { ...draft, title: draft.title.trim() }));
    void this.readBoard(profileId);
    await this.openTask(profileId, details.task.id);
  }

  /** Runs one change on a task, then reads it and the board again; throws the engine's refusal. */
  async changeTask(profileId: string, taskId: string, change: TaskChange): Promise<void> {
    await this.change((client) => {
      switch (change.kind) {
        case "claim":
          return client.claimDeskTask(profileId, taskId);
        case "ack":
          return client.ackDeskTask(profileId, taskId);
        case "transition":
          return client.transitionDeskTask(profileId, taskId, change.change);
        case "complete":
          return client.completeDeskTask(profileId, taskId, change.completion);
        case "cancel":
          return client.cancelDeskTask(profileId, taskId, change.detail, change.claimFence);
        case "comment":
          return client.commentDeskTask(profileId, taskId, change.body);
      }
    });
    await Promise.all([this.readTask(profileId, taskId), this.readBoard(profileId)]);
  }

  /** Selects an organization, switching the window's Space to it first when needed. */
  async selectOrganization(id: string): Promise<void> {
    const client = this.host.client();
    const organizations = this.state.directory.organizations;
    const organization = organizations?.connections.find((entry) => entry.id === id);
    if (!client || !organizations || !organization || this.state.switchingProfileId !== null) return;
    const space = organizationSpace(organization);
    if (this.host.activeSpaceId() === space) {
      this.dispatch({ type: "selectProfile", profileId: id });
      return;
    }
    if (organizations.switchLocked) {
      this.host.setError(this.texts().switchLocked);
      return;
    }
    this.update({ switchingProfileId: id });
    try {
      const switched = await this.host.switchSpace(space);
      if (!switched || this.host.client() !== client) return;
      this.forget();
      await this.loadDirectory();
      this.dispatch({ type: "selectProfile", profileId: id });
    } catch (error) {
      this.host.setError(messageOf(error).slice(0, DIRECTORY_ERROR_UNITS));
    } finally {
      this.update({ switchingProfileId: null });
    }
  }
}
