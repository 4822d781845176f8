// One way for both interfaces to find a desktop release on the "stable"
// channel and to download and install it through the updater plugin. The
// handle refuses a manifest whose package is built for another machine.

import { closeResource, updaterDownload, updaterDownloadAndInstall, updaterInstall, type UpdaterEvent } from "./plugins";
import { desktopCheckUpdate, desktopUpdaterTarget, type DesktopUpdateOffer } from "./updateCommands";

export class DesktopUpdaterArchitectureError extends Error {
  constructor() {
    super("desktop updater architecture mismatch");
    this.name = "DesktopUpdaterArchitectureError";
  }
}

export interface DownloadOptions {
  readonly headers?: Readonly<Record<string, string>>;
  readonly [option: string]: unknown;
}

export interface DesktopUpdateHandle extends DesktopUpdateOffer {
  readonly available: true;
  readonly downloadedBytes?: number;
  download(onEvent?: (event: UpdaterEvent) => void, options?: DownloadOptions): Promise<void>;
  install(): Promise<void>;
  downloadAndInstall(onEvent?: (event: UpdaterEvent) => void, options?: DownloadOptions): Promise<void>;
  close(): Promise<void>;
}

export const INSTALL_BEFORE_DOWNLOAD = "Update.install called before Update.download";

// The plugin takes headers as a list of name and value pairs.
function pluginOptions(options: DownloadOptions = {}): Record<string, unknown> {
  const { headers, ...rest } = options;
  return headers === undefined ? rest : { ...rest, headers: Object.entries(headers) };
}

const ignore = () => {};

function updateHandle(offer: DesktopUpdateOffer): DesktopUpdateHandle {
  const handle = {
    ...offer,
    available: true as const,
    downloadedBytes: undefined as number | undefined,

    async download(onEvent: (event: UpdaterEvent) => void = ignore, options?: DownloadOptions): Promise<void> {
      handle.downloadedBytes = await updaterDownload(offer.rid, onEvent, pluginOptions(options));
    },

    async install(): Promise<void> {
      const bytesRid = handle.downloadedBytes;
      if (bytesRid === undefined) throw new Error(INSTALL_BEFORE_DOWNLOAD);
      await updaterInstall(offer.rid, bytesRid);
      handle.downloadedBytes = undefined;
    },

    async downloadAndInstall(onEvent: (event: UpdaterEvent) => void = ignore, options?: DownloadOptions): Promise<void> {
      await updaterDownloadAndInstall(offer.rid, onEvent, pluginOptions(options));
    },

    async close(): Promise<void> {
      const bytesRid = handle.downloadedBytes;
      handle.downloadedBytes = undefined;
      if (bytesRid !== undefined) await closeResource(bytesRid);
      await closeResource(offer.rid);
    },
  };
  return handle;
}

const X64 = /x86[_-]?64|x64/;
const ARM = /aarch64|arm64/;

function objectOrAbsent(value: unknown): Record<string, unknown> | undefined {
  return typeof value === "object" && value !== null && !Array.isArray(value) ? (value as Record<string, unknown>) : undefined;
}

export function matchesArchitecture(target: string, manifest: unknown): boolean {
  const platforms = objectOrAbsent(objectOrAbsent(manifest)?.platforms);
  const entry = objectOrAbsent(platforms?.[target]);
  const url = typeof entry?.url === "string" ? entry.url.toLowerCase() : "";
  if (url === "") return false;
  const x64 = X64.test(url);
  const arm = ARM.test(url);
  return target === "darwin-x86_64" ? x64 && !arm : arm && !x64;
}

/** A handle on the newer release, or null; command failures keep the native message. */
export async function checkDesktopUpdate(): Promise<DesktopUpdateHandle | null> {
  const target = await desktopUpdaterTarget();
  const offer = await desktopCheckUpdate();
  const handle = offer ? updateHandle(offer) : null;
  if (!handle || target === null) return handle;
  if (!matchesArchitecture(target, handle.rawJson)) {
    await handle.close().catch(ignore);
    throw new DesktopUpdaterArchitectureError();
  }
  return handle;
}

const MAX_ERROR_TEXT = 160;

/** The older interface's text for a failed update step. */
export function updateErrorText(locale: string, error: unknown): string {
  if (error instanceof DesktopUpdaterArchitectureError) {
    return locale === "zh"
      ? "更新清单中的安装包与本机架构不一致，已停止下载。请稍后重试或使用官网对应的安装包。"
      : "The update package does not match this computer's architecture, so the download was stopped. Try again later or use the matching installer from the website.";
  }
  const text = error instanceof Error ? error.message : String(error);
  return text.slice(0, MAX_ERROR_TEXT);
}
