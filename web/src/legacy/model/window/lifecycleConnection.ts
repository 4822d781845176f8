// The window's view of the lifecycle: what it shows and the operations it calls.

import type { LegacyLifecycle, LifecycleState } from "../lifecycle";
import type { LegacyConnection } from "./connection";

/** Null while no engine client is current. */
export function connectionFrom(lifecycle: LegacyLifecycle, state: LifecycleState): LegacyConnection | null {
  const client = lifecycle.currentClient;
  if (!client || !state.engineInfo) return null;
  const update = state.update;
  return {
    client,
    engineInfo: state.engineInfo,
    home: state.home,
    desktopVersion: update.desktopVersion || null,
    update: {
      availableVersion: update.availableVersion,
      downloading: update.downloading,
      downloaded: update.downloaded,
      statusText: update.statusText,
      statusTone: update.statusTone,
    },
    restarting: state.restarting,
    engineTasksRunning: state.activity.busy.size > 0,
    // The running-task dialog speaks for itself while it shows.
    errorText: state.restartTaskDialog ? "" : state.errorText,
    restartEngine: () => void lifecycle.restartEngine(),
    downloadDesktopUpdate: () => void lifecycle.downloadDesktopUpdate(),
    applyDownloadedUpdate: () => void lifecycle.applyDownloadedUpdate(),
    dismissError: () => lifecycle.dismissError(),
  };
}
