// The older interface's one engine connection: finding or starting the
// engine, connecting to it, restarting it onto the shipped version, and the
// screens' view of all that. Every await point checks the attempt number,
// so a newer connect, a restart or an unmount wins over an older attempt.

import type { Translate } from "../../../i18n/translator";
import { isObject, type JsonObject } from "../../../lib/json";
import { Store } from "../../../lib/store";
import { EngineClient, EngineRequestError, readDiscoveryRecord, type EngineEvent } from "../../engine";
import { readEventStreamRecord } from "../../engine/streamRecovery";
import { applyActivityEvent, NO_ACTIVITY } from "./engineActivity";
import { loadCatalogue, sessionsOf, snapshotEvents } from "./engineReads";
import { engineTaskList, isBlockingTask, sessionZone, type EngineTaskRow, type TaskSession } from "./engineTasks";
import { desktopServices, type LifecycleServices } from "./lifecycleServices";
import { EMPTY_CATALOGUE, INITIAL_LIFECYCLE, type LifecycleState, type StartIntent } from "./lifecycleState";
import { isMismatchedEngine } from "./versions";

export const START_POLLS = 12;
export const START_POLL_MS = 1000;
export const RETIRE_WAIT_MS = 4000;
export const RETIRE_POLL_MS = 50;
export const ERROR_LIMIT = 220;
export const SERVER_BUSY = -32002;

export const START_FAILURES = {
  tooOld: "This Tavo Desktop includes an engine that is too old for model settings. Update Tavo Desktop and restart it.",
  logTail: "tavo serve did not come up. Log tail:",
  noLog: "tavo serve did not come up (no log)",
  groupScene:
    "The retired local WeChat group scene was not confirmed stopped. Update and restart the old Tavo engine before continuing.",
} as const;

// What the main window does for the lifecycle: its own state and navigation.
export interface WindowHooks {
  // Clears the conversation state; queued follow-ups are kept unless told.
  resetEngineState(keepQueued: boolean): void;
  // Every engine event, the snapshot's task states and approvals included.
  dispatchEvent(event: EngineEvent): void;
  // The rest of a snapshot the window keeps: external turns, approvals and
  // questions, task approval states.
  applySnapshot(reply: JsonObject): void;
  openSettings(section: string): void;
  // Opens a task from the running-task dialog.
  viewTask(row: EngineTaskRow): void;
  // The engine became ready; a remembered start intent comes along once.
  ready(intent: StartIntent | null, needsCredentials: boolean): void;
}

const NO_HOOKS: WindowHooks = {
  resetEngineState: () => {},
  dispatchEvent: () => {},
  applySnapshot: () => {},
  openSettings: () => {},
  viewTask: () => {},
  ready: () => {},
};

export const messageOf = (error: unknown): string => (error instanceof Error ? error.message : String(error));
const cut = (text: string, limit: number) => text.slice(0, limit);

class StaleAttempt extends Error {}

const text = (value: unknown) => (typeof value === "string" ? value : "");

export class EngineLifecycle extends Store<LifecycleState> {
  hooks: WindowHooks = NO_HOOKS;
  t: Translate = (key) => key;

  private client: EngineClient | null = null;
  private attempt = 0;
  private mounted = false;
  private activeSessionId: string | null = null;

  constructor(protected readonly services: LifecycleServices = desktopServices()) {
    super(INITIAL_LIFECYCLE);
  }

  get state(): LifecycleState {
    return this.getSnapshot();
  }

  get currentClient(): EngineClient | null {
    return this.client;
  }

  protected patch(change: Partial<LifecycleState>): void {
    this.setSnapshot({ ...this.state, ...change });
  }

  // Mount ------------------------------------------------------------------

  /** The five start steps; each applies its own answers when they come. */
  mount(): void {
    if (this.mounted) return;
    this.mounted = true;
    const s = this.services;
    s.getHome().then((home) => this.patch({ home }), () => {});
    s.notificationsGranted()
      .catch(() => false)
      .then((granted) => (granted ? undefined : s.requestNotifications()))
      .catch(() => {});
    this.mountUpdateSteps();
    this.synchronizeCli();
    s.takeRestartMarker().then(
      (marker) => (marker ? this.startBundledEngine() : this.connectEngine()),
      () => this.connectEngine(),
    );
  }

  /** Update steps of the mount; the desktop update operations extend them. */
  protected mountUpdateSteps(): void {}

  protected synchronizeCli(): void {}

  unmount(): void {
    this.mounted = false;
    this.attempt += 1;
    const client = this.client;
    this.client = null;
    client?.close();
  }

  // Connect ----------------------------------------------------------------

  private clearConnectionState(extra: Partial<LifecycleState> = {}): void {
    this.hooks.resetEngineState(true);
    this.patch({ catalogue: EMPTY_CATALOGUE, ...extra });
  }

  private checkCurrent(attempt: number): void {
    if (attempt !== this.attempt) throw new StaleAttempt();
  }

  async connectEngine(expectedPid?: number): Promise<void> {
    const attempt = ++this.attempt;
    const previous = this.client;
    this.client = null;
    this.clearConnectionState();
    previous?.close();
    this.patch({ phase: "connecting", errorText: "" });
    let client: EngineClient | null = null;
    try {
      const record = readDiscoveryRecord(await this.services.readDiscovery());
      this.checkCurrent(attempt);
      if (!record || (expectedPid !== undefined && record.pid !== expectedPid)) {
        this.patch({ phase: "no-server" });
        return;
      }
      client = this.services.createClient();
      const created = client;
      client.onEvent = (event) => this.onEngineEvent(created, event);
      client.onClose = () => this.onClientClosed(created);
      client.onSnapshotRequired = () => void this.resynchronize(created);
      await client.connect(record.host, record.port);
      this.checkCurrent(attempt);
      this.client = client;
      const hello = await client.initialize(record.token);
      this.checkCurrent(attempt);
      await this.confirmGroupSceneStopped(client);
      this.checkCurrent(attempt);
      const sessions = sessionsOf(await client.listSessions());
      this.checkCurrent(attempt);
      // An engine without an ordered stream has nothing to line a snapshot up with.
      if (readEventStreamRecord(hello.eventStream) !== null) {
        await this.applySnapshot(client, sessions);
        this.checkCurrent(attempt);
      }
      const engineInfo = {
        pid: record.pid,
        version: text(hello.version),
        provider: text(hello.provider),
        model: text(hello.model),
        cwd: text(hello.cwd),
      };
      this.patch({ engineInfo, catalogue: { ...this.state.catalogue, sessions } });
      loadCatalogue(client, engineInfo.cwd, (change) => {
        if (created === this.client) this.patch({ catalogue: { ...this.state.catalogue, ...change } });
      });
      const needsCredentials = hello.setupState === "needs-credentials";
      // The intent waits while credentials are missing; otherwise it is used once.
      const intent = this.state.startIntent;
      this.patch({ needsCredentials, phase: "ready", startIntent: needsCredentials ? intent : null });
      if (needsCredentials) this.hooks.openSettings("providers");
      this.hooks.ready(needsCredentials ? null : intent, needsCredentials);
    } catch (error) {
      client?.close();
      if (error instanceof StaleAttempt || attempt !== this.attempt) return;
      if (this.client === client) this.client = null;
      this.patch({ errorText: messageOf(error), phase: "no-server" });
    }
  }

  private async confirmGroupSceneStopped(client: EngineClient): Promise<void> {
    if (!client.supports("settings.wechat-group.stop")) return;
    let reply: unknown;
    try {
      reply = await client.stopWechatGroupScene();
    } catch {
      throw new Error(START_FAILURES.groupScene);
    }
    if (!isObject(reply) || reply.active !== false || reply.managedArmed) throw new Error(START_FAILURES.groupScene);
  }

  private async applySnapshot(client: EngineClient, sessions: readonly TaskSession[]): Promise<void> {
    await client.synchronizeEventSnapshot(
      sessions.map((session) => session.id),
      (reply) => this.dispatchSnapshot(reply),
    );
  }

  // The snapshot's task states reach the window as the events they stand for.
  private dispatchSnapshot(reply: JsonObject): void {
    const { events, activity } = snapshotEvents(reply);
    for (const event of events) this.hooks.dispatchEvent(event);
    this.hooks.applySnapshot(reply);
    this.patch({ activity });
  }

  // A gap replay could not close: the window takes a snapshot as at connect.
  private async resynchronize(client: EngineClient): Promise<void> {
    if (client !== this.client) return;
    try {
      await this.applySnapshot(client, this.state.catalogue.sessions);
    } catch (error) {
      console.error("Tavo engine: the snapshot after a gap failed", error);
    }
  }

  private onEngineEvent(client: EngineClient, event: EngineEvent): void {
    if (client !== this.client) return;
    const activity = applyActivityEvent(this.state.activity, event);
    const stopping = this.state.stoppingSessionId;
    const stopped = stopping !== null && !activity.busy.has(stopping);
    if (activity !== this.state.activity) this.patch({ activity, ...(stopped ? { stoppingSessionId: null } : {}) });
    this.hooks.dispatchEvent(event);
  }

  private onClientClosed(client: EngineClient): void {
    if (client !== this.client) return;
    this.client = null;
    this.hooks.resetEngineState(false);
    if (this.state.restartInProgress) return;
    this.clearConnectionState({ activity: NO_ACTIVITY, phase: "lost" });
  }

  // Start ------------------------------------------------------------------

  async startBundledEngine(): Promise<void> {
    this.patch({ errorText: "" });
    try {
      const pid = await this.services.startServe();
      this.patch({ phase: "connecting" });
      for (let poll = 0; poll < START_POLLS; poll += 1) {
        await this.services.sleep(START_POLL_MS);
        if (readDiscoveryRecord(await this.services.readDiscovery())?.pid === pid) {
          await this.connectEngine(pid);
          return;
        }
      }
      const log = await this.services.readServeLog().catch(() => "");
      this.patch({ phase: "no-server", errorText: startFailureText(log) });
    } catch (error) {
      this.patch({ errorText: messageOf(error), phase: "no-server" });
    }
  }

  /** A start card: remembered, so the window opens what was asked for once ready. */
  start(intent: StartIntent): Promise<void> {
    this.patch({ startIntent: intent });
    return this.startBundledEngine();
  }

  // Restart ----------------------------------------------------------------

  private anyBusy(): boolean {
    return this.state.activity.busy.size > 0;
  }

  private servesShutdown(): boolean {
    return this.client?.supports("server.shutdown") ?? false;
  }

  /** Stops the running engine and waits until its record is gone. */
  protected async retireCurrentEngine(): Promise<void> {
    const client = this.client;
    if (client && this.servesShutdown()) {
      await client.shutdownServer();
    } else {
      const info = this.state.engineInfo;
      if (!client || !info) {
        if (!client && (await this.services.readDiscovery()) === null) return this.waitForDiscoveryToVanish();
        throw new Error(this.t("engineRestartReconnect"));
      }
      this.client = null;
      client.close();
      await this.services.terminateServe(info.pid);
    }
    await this.waitForDiscoveryToVanish();
  }

  private async waitForDiscoveryToVanish(): Promise<void> {
    const deadline = this.services.now() + RETIRE_WAIT_MS;
    while (this.services.now() < deadline) {
      if ((await this.services.readDiscovery()) === null) return;
      await this.services.sleep(RETIRE_POLL_MS);
    }
    throw new Error(this.t("restartShutdownTimeout"));
  }

  async restartEngine(): Promise<void> {
    const state = this.state;
    if (state.restarting || !state.engineInfo) return;
    if (!this.client) {
      this.patch({ errorText: this.t("engineRestartReconnect") });
      return;
    }
    if (!this.servesShutdown() && this.anyBusy()) {
      this.patch({ restartTaskDialog: true, errorText: "" });
      return;
    }
    this.patch({ errorText: "", restartTaskDialog: false, restarting: true, restartInProgress: true });
    try {
      await this.retireCurrentEngine();
      await this.startBundledEngine();
    } catch (error) {
      if (error instanceof EngineRequestError && error.code === SERVER_BUSY) {
        const { busy, taskStates } = this.state.activity;
        const blocking = [...busy].some((id) => isBlockingTask(id, busy, taskStates));
        this.patch(blocking ? { restartTaskDialog: true, errorText: "" } : { errorText: this.t("engineRestartServerBusy") });
      } else {
        this.patch({ errorText: cut(messageOf(error), ERROR_LIMIT) });
      }
    } finally {
      this.patch({ restartInProgress: false, restarting: false });
    }
  }

  // Running-task dialog ----------------------------------------------------

  setActiveSession(sessionId: string | null): void {
    this.activeSessionId = sessionId;
  }

  taskRows(): EngineTaskRow[] {
    const { catalogue, activity, engineInfo } = this.state;
    return engineTaskList(
      {
        sessions: catalogue.sessions,
        busy: activity.busy,
        taskStates: activity.taskStates,
        spaces: catalogue.spaces,
        activeSessionId: this.activeSessionId,
        zoneOf: (session) => sessionZone(session, engineInfo?.cwd ?? ""),
      },
      this.t,
    );
  }

  viewTask(row: EngineTaskRow): void {
    this.patch({ restartTaskDialog: false, errorText: "" });
    this.hooks.viewTask(row);
  }

  async stopTask(sessionId: string): Promise<void> {
    const client = this.client;
    if (this.state.stoppingSessionId !== null || !client) return;
    this.patch({ stoppingSessionId: sessionId });
    try {
      await client.interrupt(sessionId);
    } catch {
      this.patch({ stoppingSessionId: null, restartTaskDialog: false });
    }
  }

  dismissTaskDialog(): void {
    this.patch({ restartTaskDialog: false });
  }

  /** The version banner shows for an older or unparsable engine when nothing else is said. */
  showsMismatchBanner(): boolean {
    const { errorText, restartTaskDialog, engineInfo } = this.state;
    return !errorText && !restartTaskDialog && !!engineInfo?.version && isMismatchedEngine(engineInfo.version);
  }

  /** The window's error line was dismissed. */
  dismissError(): void {
    this.patch({ errorText: "" });
  }
}

export function startFailureText(log: string): string {
  if (/not authenticated/i.test(log)) return START_FAILURES.tooOld;
  return log ? `${START_FAILURES.logTail}\n${log}` : START_FAILURES.noLog;
}
