// The lifecycle with the desktop's own upkeep: the desktop update offered,
// downloaded and applied (retiring the engine first), the update storage,
// and the command-line tool kept in step with the desktop.

import { updateErrorText } from "../../../native";
import { EngineRequestError, supportsPresentationSurface } from "../../engine";
import { applyUpdateSequence, type StagedUpdate } from "./applyUpdateSequence";
import { formatByteCount } from "./byteCount";
import { EngineLifecycle, ERROR_LIMIT, messageOf, SERVER_BUSY } from "./EngineLifecycle";
import type { CommandLineTavoStatus, DesktopUpdateHandle, TerminalTavoStatus } from "./lifecycleServices";
import type { DesktopUpdateState, Tone } from "./lifecycleState";
import { PRESENTATION_ENGINE_TEXTS } from "./presentationTexts";
import { isUpdateSnoozed, snoozeUpdate } from "./updateSnooze";
import { SHIPPED_ENGINE_VERSION } from "./versions";

export const UPDATE_STATUS_LIMIT = 160;

interface Staged extends StagedUpdate {
  readonly handle: DesktopUpdateHandle;
}

export class LegacyLifecycle extends EngineLifecycle {
  locale = "en";
  private staged: Staged | null = null;

  private patchUpdate(change: Partial<DesktopUpdateState>): void {
    this.patch({ update: { ...this.state.update, ...change } });
  }

  protected override mountUpdateSteps(): void {
    const s = this.services;
    s.appVersion().then((desktopVersion) => this.patchUpdate({ desktopVersion }), () => {});
    s.inspectUpdateStorage().then((storage) => this.patchUpdate({ storage }), () => {});
    s.checkUpdate().then(
      (handle) => {
        if (!handle) return;
        const version = handle.version;
        this.patchUpdate({ availableVersion: version, noticeVisible: !isUpdateSnoozed(s.storage, version, s.now()) || this.state.update.noticeVisible });
        handle.close().catch(() => {});
      },
      () => {},
    );
  }

  protected override synchronizeCli(): void {
    this.services.synchronizeCli().then(
      (status) => this.patch({ cli: { ...this.state.cli, status } }),
      (error: unknown) => {
        this.patch({ cli: { ...this.state.cli, message: messageOf(error).slice(0, ERROR_LIMIT), tone: "error" } });
        this.services.inspectCli().then((status) => this.patch({ cli: { ...this.state.cli, status } }), () => {});
      },
    );
  }

  async downloadDesktopUpdate(): Promise<void> {
    const update = this.state.update;
    if (update.downloading || update.downloaded) return;
    this.patchUpdate({ downloading: true, noticeVisible: true, progress: null, statusText: "", statusTone: "neutral" });
    let handle: DesktopUpdateHandle | null = null;
    try {
      handle = await this.services.checkUpdate();
      if (!handle) {
        this.patchUpdate({ availableVersion: "", noticeVisible: false, statusText: this.t("upToDate"), statusTone: "success" });
        return;
      }
      const version = handle.version;
      this.patchUpdate({ availableVersion: version, statusText: `${this.t("downloadingUpdate")} ${version}` });
      let total: number | undefined;
      let count = 0;
      await handle.download((event) => {
        if (event.event === "Started") {
          total = event.data.contentLength ?? undefined;
          count = 0;
        } else if (event.event === "Progress") {
          count += event.data.chunkLength;
        } else {
          count = total ?? count;
        }
        this.patchUpdate({ progress: total === undefined ? { downloaded: count } : { downloaded: count, total } });
      });
      const staged = handle;
      this.staged = { handle: staged, version, phase: "downloaded", install: () => staged.install() };
      this.patchUpdate({
        stagedVersion: version,
        availableVersion: "",
        downloaded: true,
        progress: null,
        statusText: this.t("restartToApply"),
        statusTone: "success",
      });
    } catch (error) {
      handle?.close().catch(() => {});
      this.patchUpdate({ noticeVisible: true, progress: null, statusText: updateErrorText(this.locale, error), statusTone: "error" });
    } finally {
      this.patchUpdate({ downloading: false });
    }
  }

  async applyDownloadedUpdate(): Promise<void> {
    const client = this.currentClient;
    if (client && !client.supports("server.shutdown") && this.state.activity.busy.size > 0) {
      this.patchUpdate({ noticeVisible: true, statusText: this.t("restartBusy"), statusTone: "warning" });
      return;
    }
    const staged = this.staged;
    if (!staged) {
      this.patchUpdate({ noticeVisible: true, downloaded: false, statusText: this.t("updateStateLost"), statusTone: "error" });
      return;
    }
    this.patchUpdate({ downloading: true, statusText: this.t("restarting"), statusTone: "neutral" });
    this.patch({ restartInProgress: true });
    let retired = false;
    try {
      await applyUpdateSequence(staged, {
        retireEngine: async () => {
          await this.retireCurrentEngine();
          retired = true;
        },
        restart: () => this.services.restartAfterUpdate(),
      });
    } catch (error) {
      this.patch({ restartInProgress: false });
      const busy = error instanceof EngineRequestError && error.code === SERVER_BUSY;
      const statusText = busy ? this.t("restartServerBusy") : messageOf(error).slice(0, UPDATE_STATUS_LIMIT);
      const statusTone: Tone = busy ? "warning" : "error";
      this.patchUpdate({ statusText, statusTone, noticeVisible: true, downloading: false });
      if (retired) {
        await this.startBundledEngine();
        if (this.state.phase !== "ready") this.patch({ errorText: statusText, phase: "no-server" });
      }
    }
  }

  /** Whether the engine can draw presentations, switching to the bundled one when it cannot. */
  async ensurePresentationEngine(): Promise<boolean> {
    if (supportsPresentationSurface(this.currentClient)) return true;
    if (this.state.activity.busy.size > 0) {
      await this.restartEngine();
      return false;
    }
    const texts = PRESENTATION_ENGINE_TEXTS[this.locale === "en" ? "en" : "zh"];
    this.patch({ errorText: texts.switching(SHIPPED_ENGINE_VERSION) });
    await this.restartEngine();
    if (supportsPresentationSurface(this.currentClient)) {
      this.patch({ errorText: "" });
      return true;
    }
    this.patch({ errorText: texts.unavailable(SHIPPED_ENGINE_VERSION) });
    return false;
  }

  snoozeDesktopUpdate(): void {
    const version = this.staged?.version || this.state.update.availableVersion;
    if (version) snoozeUpdate(this.services.storage, version, this.services.now());
    this.patchUpdate({ noticeVisible: false });
  }

  openUpdateDetails(): void {
    this.hooks.openSettings("engine");
  }

  /** Cleaning is offered only where the desktop keeps update packages (never on Linux). */
  canCleanUpdateStorage(): boolean {
    return this.state.update.storage?.supported === true;
  }

  async cleanUpdateStorage(): Promise<void> {
    if (this.state.update.cleaning) return;
    this.patchUpdate({ cleaning: true, cleanResult: null });
    try {
      const storage = await this.services.cleanUpdateStorage();
      const incomplete = !storage.scanComplete || storage.failedEntries > 0;
      const cleanResult = incomplete
        ? { tone: "warning" as const, title: this.t("updateStorageCleanIncomplete") }
        : { tone: "success" as const, title: `${this.t("updateStorageCleaned")} · ${formatByteCount(storage.reclaimedBytes, this.locale)}` };
      this.patchUpdate({ storage, cleanResult });
    } catch {
      this.patchUpdate({ cleanResult: { tone: "error", title: this.t("updateStorageCleanFailed") } });
    } finally {
      this.patchUpdate({ cleaning: false });
    }
  }

  async installCommandLineTool(): Promise<void> {
    const { installing, status } = this.state.cli;
    if (installing || !status || (status.current && status.managed) || status.blocked || !status.available) return;
    this.patch({ cli: { ...this.state.cli, installing: true, message: "" } });
    try {
      const next = await this.services.installCli();
      this.patch({ cli: { ...this.state.cli, status: next, tone: "success", message: `${this.t("cliInstallSuccess")} ${next.bundledVersion}` } });
    } catch (error) {
      this.patch({ cli: { ...this.state.cli, tone: "error", message: messageOf(error).slice(0, ERROR_LIMIT) } });
    } finally {
      this.patch({ cli: { ...this.state.cli, installing: false } });
    }
  }

  inspectCli(): Promise<CommandLineTavoStatus> {
    return this.services.inspectCli();
  }

  inspectTerminal(): Promise<TerminalTavoStatus> {
    return this.services.inspectTerminal();
  }

  /** A fresher status of the managed copy, as the settings card's check read it. */
  setCliStatus(status: CommandLineTavoStatus): void {
    this.patch({ cli: { ...this.state.cli, status } });
  }

  /** Whether the update notice shows above the window (the settings' engine page aside). */
  showsUpdateNotice(): boolean {
    const update = this.state.update;
    const version = update.stagedVersion || update.availableVersion;
    return update.noticeVisible && (!!version || update.downloading || update.downloaded || update.statusTone === "error");
  }
}
