// What the lifecycle hands the window once an engine is connected: the
// client, what the handshake said, and the lifecycle operations the window
// calls.

import type { EngineClient } from "../../engine";
import type { CommandLineTavoStatus, TerminalTavoStatus } from "../lifecycle/lifecycleServices";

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

// The command-line tool card's state and what it may ask the desktop.
export interface CommandLineToolView {
  readonly status: CommandLineTavoStatus | null;
  readonly installing: boolean;
  readonly message: string;
  readonly tone: "success" | "error";
  readonly install: () => void;
  readonly replaceStatus: (status: CommandLineTavoStatus) => void;
  readonly inspect: () => Promise<CommandLineTavoStatus>;
  readonly inspectTerminal: () => Promise<TerminalTavoStatus>;
}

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
  readonly cli: CommandLineToolView;
  readonly restartEngine: () => void;
  readonly downloadDesktopUpdate: () => void;
  readonly applyDownloadedUpdate: () => void;
  readonly dismissError: () => void;
}
