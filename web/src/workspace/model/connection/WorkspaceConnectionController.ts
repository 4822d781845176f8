// Turns the native connection record into a connected client and a loaded
// model, through fixed phases. An epoch makes late results of an abandoned
// attempt harmless. Nothing reconnects on its own: every attempt after the
// first comes from the user.

import type { ChangedListener } from "../../core/client";
import { WorkspaceCoreClient } from "../../core/client";
import { readWorkspaceDevConnection, type WorkspaceDevConnection } from "../../core/connectionRecord";
import { MessageKeyError, RPC_MESSAGE_KEYS } from "../../core/errors";
import { ConversationState } from "../conversationState";
import { WorkspaceModel, type ModelClient, type SettingsSession, type WorkspaceModelOptions } from "../WorkspaceModel";
import { DIAGNOSTIC, diagnosticFor, type AttemptPhase, type DiagnosticCode } from "./diagnostics";
import { pageLocalization } from "./pageLocalization";
import { Store } from "../../../lib/store";

export type ConnectionPhase = AttemptPhase | "ready" | "failed" | "disconnected";

export interface ConnectionView {
  readonly phase: ConnectionPhase;
  readonly attempt: number;
  readonly diagnostic: DiagnosticCode | null;
  readonly model: WorkspaceModel | null;
  readonly root: string;
}

export interface ConnectionClient extends ModelClient {
  initialize(token: string): Promise<void>;
  setChangedListener(listener: ChangedListener): void;
  close(): void;
}

export interface ConnectionFactories {
  readonly client?: (connection: unknown, onDisconnect: () => void) => ConnectionClient;
  readonly model?: (client: ConnectionClient, options: WorkspaceModelOptions) => WorkspaceModel;
}

export const SETTINGS_CONNECTION_UNAVAILABLE = "Settings connection unavailable";
export const DIRECTORY_UNAVAILABLE = "Workspace directory unavailable";
export const SNAPSHOT_UNAVAILABLE = "Workspace snapshot unavailable";

const INITIAL_VIEW: ConnectionView = Object.freeze({ phase: "connecting", attempt: 0, diagnostic: null, model: null, root: "" });

const defaultClient = (connection: unknown, onDisconnect: () => void): ConnectionClient =>
  new WorkspaceCoreClient(connection, onDisconnect, { localization: pageLocalization });

const defaultModel = (client: ConnectionClient, options: WorkspaceModelOptions) => new WorkspaceModel(client, options);

export class WorkspaceConnectionController extends Store<ConnectionView> {
  private epoch = 0;
  private client: ConnectionClient | null = null;
  private pending: Promise<void> | null = null;
  // Outlives each connection's model: a send whose outcome a lost socket
  // left open is settled by its receipt after Reconnect, never resent.
  private readonly carried = new ConversationState();
  private readonly connect: () => Promise<unknown>;
  private readonly createClient: NonNullable<ConnectionFactories["client"]>;
  private readonly createModel: NonNullable<ConnectionFactories["model"]>;

  constructor(connect: () => Promise<unknown>, factories: ConnectionFactories = {}) {
    super(INITIAL_VIEW);
    this.connect = connect;
    this.createClient = factories.client ?? defaultClient;
    this.createModel = factories.model ?? defaultModel;
  }

  private get view(): ConnectionView {
    return this.getSnapshot();
  }

  start(): Promise<void> {
    if (this.pending) return this.pending;
    this.epoch += 1;
    this.dropClient();
    this.setView({ phase: "connecting", attempt: this.view.attempt + 1, diagnostic: null, model: null, root: "" });
    const attempt = this.runAttempt(this.epoch);
    this.pending = attempt;
    void attempt.then(() => {
      if (this.pending === attempt) this.pending = null;
    });
    return attempt;
  }

  stop(): void {
    this.epoch += 1;
    this.dropClient();
    this.pending = null;
  }

  private async runAttempt(epoch: number): Promise<void> {
    let phase: AttemptPhase = "connecting";
    let client: ConnectionClient | null = null;
    const current = () => this.epoch === epoch;
    try {
      const connection = await this.connect();
      if (!current()) return;
      client = this.createClient(connection, () => this.lostConnection(epoch, phase));
      const record = readWorkspaceDevConnection(connection);
      if (!record) throw new MessageKeyError(RPC_MESSAGE_KEYS.contractMismatch);
      this.client = client;
      phase = "handshake";
      this.setView({ ...this.view, phase });

      await client.initialize(record.token);
      if (!current()) return client.close();
      const model = this.createModel(client, { ...modelOptions(record), conversations: this.carried });
      client.setChangedListener((workspaceId, agentId) => {
        if (current()) model.workspaceChanged(workspaceId, agentId);
      });
      model.setSettingsFactory(() => this.openSettingsSession(connection, record));

      phase = "loading";
      this.setView({ ...this.view, phase });
      await model.loadDirectory();
      if (!current()) return client.close();
      const directory = model.getSnapshot().directory;
      if (!directory) throw new Error(DIRECTORY_UNAVAILABLE);
      const activeId = directory.activeWorkspaceId;
      if (directory.workspaces.some((entry) => entry.workspaceId === activeId && entry.active)) {
        await model.selectWorkspace(activeId as string);
        if (!current()) return client.close();
        if (!model.getSnapshot().workspace) throw new Error(SNAPSHOT_UNAVAILABLE);
      }
      this.setView({ ...this.view, phase: "ready", diagnostic: null, model, root: record.root });
      void model.verifyPending();
    } catch (failure) {
      if (!current()) {
        client?.close();
        return;
      }
      const diagnostic = diagnosticFor(failure, phase);
      this.epoch += 1;
      client?.close();
      this.client = null;
      this.setView({ ...this.view, phase: "failed", diagnostic, model: null, root: "" });
    }
  }

  // The socket closed: after "ready" the screen stays with a notice; before
  // it, the attempt has failed and the rejection that follows is stale.
  private lostConnection(epoch: number, phase: AttemptPhase): void {
    if (this.epoch !== epoch) return;
    const { model } = this.view;
    if (model && this.view.phase === "ready") {
      model.markClientClosed();
      this.setView({ ...this.view, phase: "disconnected", diagnostic: DIAGNOSTIC.connectionClosed });
      return;
    }
    this.epoch += 1;
    this.client = null;
    this.pending = null;
    const diagnostic = phase === "loading" ? DIAGNOSTIC.loadFailed : DIAGNOSTIC.handshakeFailed;
    this.setView({ ...this.view, phase: "failed", diagnostic, model: null, root: "" });
  }

  // A second connection for the settings dialog, so the main screen stays live.
  private async openSettingsSession(connection: unknown, record: WorkspaceDevConnection): Promise<SettingsSession> {
    let second: ConnectionClient | null = null;
    try {
      second = this.createClient(connection, () => {});
      await second.initialize(record.token);
      const model = this.createModel(second, { ...modelOptions(record), settingsOnly: true });
      let forwarding = true;
      second.setChangedListener((workspaceId, agentId) => {
        if (forwarding) model.workspaceChanged(workspaceId, agentId);
      });
      const client = second;
      return {
        model,
        close: () => {
          forwarding = false;
          model.markClientClosed();
          client.close();
        },
      };
    } catch {
      second?.close();
      throw new Error(SETTINGS_CONNECTION_UNAVAILABLE);
    }
  }

  private dropClient(): void {
    this.view.model?.markClientClosed();
    this.client?.close();
    this.client = null;
  }

  private setView(view: ConnectionView): void {
    this.setSnapshot(Object.freeze(view));
  }
}

function modelOptions(record: WorkspaceDevConnection): WorkspaceModelOptions {
  return record.executionMode === undefined
    ? { syntheticOnly: record.syntheticOnly }
    : { syntheticOnly: record.syntheticOnly, executionMode: record.executionMode };
}
