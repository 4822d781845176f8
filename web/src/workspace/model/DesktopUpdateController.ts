// The desktop application's update cycle inside the Workspace interface:
// checks on a schedule, offers a found version without interrupting work,
// downloads it on request and restarts into it only when no colleague is
// working and the Core has granted an update lease.

import { isRefusal } from "./refusal";
import { shouldNotify, VERSION_PATTERN } from "./updateVersions";
import { DEFAULT_UPDATE_PREFERENCES, type UpdatePreferences } from "./workspaceSettings";
import { Store } from "../../lib/store";

export type UpdatePhase = "latest" | "checking" | "available" | "downloading" | "ready" | "error";

export interface DesktopUpdateState {
  readonly phase: UpdatePhase;
  readonly version: string;
  readonly notes: string;
  readonly downloaded: number;
  readonly total: number | null;
  readonly notice: boolean;
  readonly message: string;
  readonly preferences: UpdatePreferences;
  readonly installing: boolean;
}

export type UpdateProgress =
  | { readonly event: "Started"; readonly data?: { readonly contentLength?: number | null } }
  | { readonly event: "Progress"; readonly data?: { readonly chunkLength?: number } }
  | { readonly event: "Finished" };

// What the controller uses of the update handle (the desktop update check's).
export interface UpdateHandle {
  readonly version: string;
  readonly body: string | null;
  download(onEvent: (event: UpdateProgress) => void): Promise<void>;
  install(): Promise<void>;
  close(): Promise<void>;
}

export interface DesktopUpdateDependencies {
  load(): Promise<UpdatePreferences>;
  save(preferences: UpdatePreferences): Promise<unknown>;
  check(): Promise<UpdateHandle | null>;
  error(failure: unknown): string;
  activity(): Promise<{ readonly running: boolean }>;
  prepare(): Promise<{ readonly id: string }>;
  release(id: string): Promise<unknown>;
  restart(): Promise<unknown>;
  now?(): number;
}

export const FIRST_CHECK_MS = 30_000;
export const WAKE_INTERVAL_MS = 60_000;
export const CHECK_INTERVAL_MS = 6 * 60 * 60 * 1000;
export const SNOOZE_MS = 24 * 60 * 60 * 1000;
export const MAX_NOTES = 4000;
export const INVALID_UPDATE_VERSION = "Invalid Tavo update version";

export const UPDATE_NOTICE = {
  preferencesUnread: "ws.updates.preferencesUnread",
  preferencesUnknown: "ws.updates.preferencesUnknown",
  downloadBusy: "ws.updates.downloadBusy",
  restartBusy: "ws.updates.restartBusy",
  restartUnknown: "ws.updates.restartUnknown",
} as const;

export function hasUpdateToShow(state: DesktopUpdateState): boolean {
  if (state.phase === "ready") return true;
  return state.phase === "available" && state.version !== state.preferences.skippedVersion;
}

export const IDLE_UPDATE_STATE: DesktopUpdateState = Object.freeze({
  phase: "latest",
  version: "",
  notes: "",
  downloaded: 0,
  total: null,
  notice: false,
  message: "",
  preferences: DEFAULT_UPDATE_PREFERENCES,
  installing: false,
});

const closeQuietly = (handle: UpdateHandle | null) => {
  handle?.close().catch(() => {});
};

export class DesktopUpdateController extends Store<DesktopUpdateState> {
  private readonly deps: DesktopUpdateDependencies;
  private handle: UpdateHandle | null = null;
  private disposed = false;
  private operation = false;
  private firstCheck: ReturnType<typeof setTimeout> | null = null;
  private wakeTimer: ReturnType<typeof setInterval> | null = null;
  private nextCheck = Number.POSITIVE_INFINITY;
  private lifecycle = 0;
  private saves: Promise<unknown> = Promise.resolve();
  // Nothing is saved before the stored preferences have been read once, so
  // defaults never overwrite the user's choices.
  private preferencesRead = false;

  constructor(deps: DesktopUpdateDependencies) {
    super(IDLE_UPDATE_STATE);
    this.deps = deps;
  }

  async start(): Promise<void> {
    const lifecycle = ++this.lifecycle;
    this.disposed = false;
    this.clearTimers();
    let preferences: UpdatePreferences;
    let message = "";
    try {
      preferences = await this.deps.load();
      if (lifecycle === this.lifecycle && !this.disposed) this.preferencesRead = true;
    } catch {
      preferences = { ...DEFAULT_UPDATE_PREFERENCES, autoCheck: false };
      message = UPDATE_NOTICE.preferencesUnread;
    }
    if (lifecycle !== this.lifecycle || this.disposed) return;
    this.set({ preferences, ...(message ? { message } : {}) });
    this.nextCheck = this.now() + FIRST_CHECK_MS;
    this.firstCheck = setTimeout(() => this.wake(), FIRST_CHECK_MS);
    this.wakeTimer = setInterval(() => this.wake(), WAKE_INTERVAL_MS);
  }

  wake(): void {
    if (this.getSnapshot().preferences.autoCheck && this.now() >= this.nextCheck) void this.check(false);
  }

  async check(manual = true): Promise<void> {
    const { phase } = this.getSnapshot();
    if (this.operation || this.disposed || phase === "ready" || phase === "downloading") return;
    this.operation = true;
    closeQuietly(this.handle);
    this.handle = null;
    this.set({ phase: "checking", message: "", notice: false, version: "", notes: "" });
    try {
      const handle = await this.deps.check();
      if (this.disposed) {
        closeQuietly(handle);
        return;
      }
      if (handle && !VERSION_PATTERN.test(handle.version)) {
        closeQuietly(handle);
        throw new Error(INVALID_UPDATE_VERSION);
      }
      this.handle = handle;
      const notice = handle !== null && (manual || shouldNotify(handle.version, this.getSnapshot().preferences, this.now()));
      this.set({
        phase: handle ? "available" : "latest",
        version: handle?.version ?? "",
        notes: (handle?.body ?? "").slice(0, MAX_NOTES),
        notice,
      });
    } catch (failure) {
      this.set({ phase: "error", message: this.deps.error(failure), notice: false });
    } finally {
      this.nextCheck = this.now() + CHECK_INTERVAL_MS;
      this.savePreferences({ lastChecked: this.now() });
      this.operation = false;
    }
  }

  setAutoCheck(flag: boolean): void {
    this.savePreferences({ autoCheck: flag });
    this.nextCheck = flag ? this.now() + FIRST_CHECK_MS : Number.POSITIVE_INFINITY;
  }

  later(): void {
    const { version } = this.getSnapshot();
    if (version === "") return;
    this.set({ notice: false });
    this.savePreferences({ snooze: { version, until: this.now() + SNOOZE_MS } });
  }

  skip(): void {
    const { version, phase } = this.getSnapshot();
    if (version === "" || phase !== "available") return;
    this.set({ notice: false });
    this.savePreferences({ skippedVersion: version });
  }

  async download(): Promise<void> {
    const handle = this.handle;
    if (this.operation || this.getSnapshot().phase !== "available" || !handle || this.disposed) return;
    this.operation = true;
    this.set({ phase: "downloading", downloaded: 0, total: null, notice: false, message: "" });
    try {
      const { running } = await this.deps.activity();
      if (running) this.set({ message: UPDATE_NOTICE.downloadBusy });
      await handle.download((event) => this.progress(event));
      this.set({ phase: "ready", notice: true });
    } catch (failure) {
      this.set({ phase: "error", message: this.deps.error(failure), notice: false });
    } finally {
      this.operation = false;
    }
  }

  async restart(): Promise<void> {
    const handle = this.handle;
    if (this.operation || this.getSnapshot().phase !== "ready" || !handle || this.disposed) return;
    this.operation = true;
    let lease: { readonly id: string } | null = null;
    try {
      const { running } = await this.deps.activity();
      if (running) {
        this.set({ message: UPDATE_NOTICE.restartBusy });
        return;
      }
      lease = await this.deps.prepare();
      this.set({ installing: true, notice: false, message: "" });
      await handle.install();
      await this.deps.restart();
    } catch {
      this.set({ message: UPDATE_NOTICE.restartUnknown, installing: false });
    } finally {
      if (lease) await Promise.resolve(this.deps.release(lease.id)).catch(() => {});
      this.operation = false;
    }
  }

  hideNotice(): void {
    this.set({ notice: false });
  }

  dispose(): void {
    this.disposed = true;
    this.lifecycle += 1;
    this.clearTimers();
    closeQuietly(this.handle);
    this.handle = null;
  }

  private progress(event: UpdateProgress): void {
    if (event.event === "Started") this.set({ total: event.data?.contentLength ?? null });
    else if (event.event === "Progress") this.set({ downloaded: this.getSnapshot().downloaded + (event.data?.chunkLength ?? 0) });
  }

  // The choice holds at once; saves reach the Core in the order made.
  private savePreferences(change: Partial<UpdatePreferences>): void {
    const merged = { ...this.getSnapshot().preferences, ...change };
    this.set({ preferences: merged });
    if (!this.preferencesRead || this.disposed) return;
    this.saves = this.saves
      .catch(() => {})
      .then(() => (this.disposed ? undefined : this.deps.save(merged)))
      // A refusal says why; only an open outcome is "not yet confirmed".
      .catch((failure: unknown) =>
        this.set({ message: isRefusal(failure) ? failure.messageKey : UPDATE_NOTICE.preferencesUnknown }),
      );
  }

  private now(): number {
    return this.deps.now?.() ?? Date.now();
  }

  private clearTimers(): void {
    if (this.firstCheck !== null) clearTimeout(this.firstCheck);
    if (this.wakeTimer !== null) clearInterval(this.wakeTimer);
    this.firstCheck = null;
    this.wakeTimer = null;
  }

  private set(patch: Partial<DesktopUpdateState>): void {
    if (this.disposed) return;
    this.setSnapshot(Object.freeze({ ...this.getSnapshot(), ...patch }));
  }
}
