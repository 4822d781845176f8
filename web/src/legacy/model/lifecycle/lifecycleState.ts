// What the older interface knows about its engine connection, the desktop
// update and the command-line tool: one snapshot the screens read.

import type { CommandLineTavoStatus, DesktopUpdateStorageStatus } from "./lifecycleServices";
import { NO_ACTIVITY, type EngineActivity } from "./engineActivity";
import type { TaskSession, TaskSpace } from "./engineTasks";

export type EnginePhase = "boot" | "connecting" | "no-server" | "ready" | "lost";
export type StartIntent = "assistant" | "project";
export type Tone = "neutral" | "success" | "warning" | "error";

export interface EngineInfo {
  readonly pid: number;
  readonly version: string;
  readonly provider: string;
  readonly model: string;
  readonly cwd: string;
}

// The reads of the connect sequence, as the engine answered them.
export interface EngineCatalogue {
  readonly sessions: readonly TaskSession[];
  readonly spaces: readonly TaskSpace[];
  readonly activeSpaceId: string;
  readonly plugins: unknown;
  readonly models: unknown;
  readonly agents: unknown;
  readonly organizations: unknown;
  readonly providers: unknown;
  readonly automations: unknown;
  readonly artifacts: unknown;
}

export const EMPTY_CATALOGUE: EngineCatalogue = {
  sessions: [],
  spaces: [],
  activeSpaceId: "personal",
  plugins: null,
  models: null,
  agents: null,
  organizations: null,
  providers: null,
  automations: null,
  artifacts: null,
};

export interface UpdateProgress {
  readonly downloaded: number;
  readonly total?: number;
}

export interface DesktopUpdateState {
  readonly availableVersion: string;
  readonly stagedVersion: string;
  readonly noticeVisible: boolean;
  readonly downloading: boolean;
  readonly downloaded: boolean;
  readonly progress: UpdateProgress | null;
  readonly statusText: string;
  readonly statusTone: Tone;
  readonly storage: DesktopUpdateStorageStatus | null;
  readonly cleaning: boolean;
  readonly cleanResult: { readonly tone: Tone; readonly title: string } | null;
  readonly desktopVersion: string;
}

export interface CliState {
  readonly status: CommandLineTavoStatus | null;
  readonly installing: boolean;
  readonly message: string;
  readonly tone: "success" | "error";
}

export interface LifecycleState {
  readonly phase: EnginePhase;
  readonly engineInfo: EngineInfo | null;
  readonly errorText: string;
  readonly restarting: boolean;
  readonly restartInProgress: boolean;
  readonly needsCredentials: boolean;
  readonly startIntent: StartIntent | null;
  readonly restartTaskDialog: boolean;
  readonly stoppingSessionId: string | null;
  readonly home: string;
  readonly catalogue: EngineCatalogue;
  readonly activity: EngineActivity;
  readonly update: DesktopUpdateState;
  readonly cli: CliState;
}

export const INITIAL_LIFECYCLE: LifecycleState = {
  phase: "boot",
  engineInfo: null,
  errorText: "",
  restarting: false,
  restartInProgress: false,
  needsCredentials: false,
  startIntent: null,
  restartTaskDialog: false,
  stoppingSessionId: null,
  home: "",
  catalogue: EMPTY_CATALOGUE,
  activity: NO_ACTIVITY,
  update: {
    availableVersion: "",
    stagedVersion: "",
    noticeVisible: false,
    downloading: false,
    downloaded: false,
    progress: null,
    statusText: "",
    statusTone: "neutral",
    storage: null,
    cleaning: false,
    cleanResult: null,
    desktopVersion: "",
  },
  cli: { status: null, installing: false, message: "", tone: "success" },
};
