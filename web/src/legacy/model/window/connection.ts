// What the lifecycle hands the window once an engine is connected: the
// client, what the handshake said, and the lifecycle operations the window
// calls.

import type { EngineClient } from "../../engine";

export interface EngineInfo {
  readonly pid: number;
  readonly version: string;
  readonly provider: string;
  readonly model: string;
  readonly cwd: string;
}

export type StatusTone = "neutral" | "success" | "warning" | "error";

export interface DesktopUpdateView {
  readonly availableVersion: string;
  readonly downloading: boolean;
  readonly downloaded: boolean;
  readonly statusText: string;
  readonly statusTone: StatusTone;
}

export const NO_UPDATE: DesktopUpdateView = { availableVersion: "", downloading: false, downloaded: false, statusText: "", statusTone: "neutral" };

export interface LegacyConnection {
  readonly client: EngineClient;
  readonly engineInfo: EngineInfo;
  // The person's home folder from the desktop; empty while unknown.
  readonly home: string;
  // Null until the framework answered.
  readonly desktopVersion: string | null;
  readonly update: DesktopUpdateView;
  readonly restarting: boolean;
  // True while engine tasks run, so a restart first shows them.
  readonly engineTasksRunning: boolean;
  readonly errorText: string;
  readonly restartEngine: () => void;
  readonly downloadDesktopUpdate: () => void;
  readonly applyDownloadedUpdate: () => void;
  readonly dismissError: () => void;
}
