// The desktop services the lifecycle uses, gathered so tests can stand in for
// them and the window's code never reaches native/ itself.

import {
  appVersion,
  checkDesktopUpdate,
  cleanDesktopUpdateStorage,
  getHome,
  inspectCommandLineTavo,
  inspectDesktopUpdateStorage,
  inspectTerminalTavo,
  installCommandLineTavo,
  isNotificationPermissionGranted,
  readDiscovery,
  readServeLog,
  requestNotificationPermission,
  restartAfterUpdate,
  startServe,
  synchronizeCommandLineTavo,
  takeUpdateRestartMarker,
  terminateLegacyServe,
  type CommandLineTavoStatus,
  type DesktopUpdateHandle,
  type DesktopUpdateStorageStatus,
  type TerminalTavoStatus,
} from "../../../native";
import { EngineClient } from "../../engine";
import { pageStorage, type KeyValueStorage } from "../../engine/storage";

export type { CommandLineTavoStatus, DesktopUpdateHandle, DesktopUpdateStorageStatus, TerminalTavoStatus };

export interface LifecycleServices {
  readonly getHome: () => Promise<string>;
  readonly appVersion: () => Promise<string>;
  readonly notificationsGranted: () => Promise<boolean>;
  readonly requestNotifications: () => Promise<unknown>;
  readonly inspectUpdateStorage: () => Promise<DesktopUpdateStorageStatus>;
  readonly cleanUpdateStorage: () => Promise<DesktopUpdateStorageStatus>;
  readonly synchronizeCli: () => Promise<CommandLineTavoStatus>;
  readonly inspectCli: () => Promise<CommandLineTavoStatus>;
  readonly installCli: () => Promise<CommandLineTavoStatus>;
  readonly inspectTerminal: () => Promise<TerminalTavoStatus>;
  readonly checkUpdate: () => Promise<DesktopUpdateHandle | null>;
  readonly takeRestartMarker: () => Promise<boolean>;
  readonly restartAfterUpdate: () => Promise<void>;
  readonly readDiscovery: () => Promise<string | null>;
  readonly startServe: () => Promise<number>;
  readonly readServeLog: () => Promise<string>;
  readonly terminateServe: (expectedPid: number) => Promise<void>;
  readonly createClient: () => EngineClient;
  readonly storage: KeyValueStorage | null;
  readonly now: () => number;
  readonly sleep: (ms: number) => Promise<void>;
}

export function desktopServices(): LifecycleServices {
  return {
    getHome,
    appVersion,
    notificationsGranted: isNotificationPermissionGranted,
    requestNotifications: requestNotificationPermission,
    inspectUpdateStorage: inspectDesktopUpdateStorage,
    cleanUpdateStorage: cleanDesktopUpdateStorage,
    synchronizeCli: synchronizeCommandLineTavo,
    inspectCli: inspectCommandLineTavo,
    installCli: installCommandLineTavo,
    inspectTerminal: inspectTerminalTavo,
    checkUpdate: checkDesktopUpdate,
    takeRestartMarker: takeUpdateRestartMarker,
    restartAfterUpdate,
    readDiscovery,
    startServe,
    readServeLog,
    terminateServe: terminateLegacyServe,
    createClient: () => new EngineClient(),
    storage: pageStorage(),
    now: () => Date.now(),
    sleep: (ms) => new Promise((resolve) => setTimeout(resolve, ms)),
  };
}
