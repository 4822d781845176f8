// What belongs to this computer rather than to one workspace: the theme
// state, and the desktop update controller with the version it runs.

import { useEffect, useState } from "react";
import { desktopUpdateInfo, isDesktopShell, type DesktopUpdateInfo } from "../../../model/desktop";
import { DesktopUpdateController } from "../../../model/DesktopUpdateController";
import { desktopUpdateDependencies } from "../../../model/desktopUpdateDependencies";
import type { WorkspaceModel } from "../../../model/WorkspaceModel";
import type { DeviceSettings } from "../../shared/slotProps";
import { WorkspaceThemeSettings } from "../../../model/WorkspaceThemeSettings";

export function useThemeSettings(model: WorkspaceModel): WorkspaceThemeSettings | null {
  const [theme, setTheme] = useState<WorkspaceThemeSettings | null>(null);
  useEffect(() => {
    const created = new WorkspaceThemeSettings(model);
    setTheme(created);
    return () => created.dispose();
  }, [model]);
  return theme;
}

// Only the installed application checks for updates, and only in the
// production mode; an isolated candidate build never does.
export function useDesktopUpdateWiring(model: WorkspaceModel, production: boolean) {
  const [wiring, setWiring] = useState<{ updates: DesktopUpdateController | null; info: DesktopUpdateInfo | null }>({ updates: null, info: null });
  useEffect(() => {
    if (!production || !isDesktopShell()) return;
    const controller = new DesktopUpdateController(desktopUpdateDependencies(model));
    let info: DesktopUpdateInfo | null = null;
    let gone = false;
    setWiring({ updates: controller, info: null });
    const wake = () => {
      if (info && !info.isolatedCandidate && document.visibilityState !== "hidden") controller.wake();
    };
    desktopUpdateInfo().then(
      (answer) => {
        if (gone) return;
        info = answer;
        setWiring({ updates: controller, info: answer });
        if (!answer.isolatedCandidate) void controller.start();
      },
      () => {},
    );
    window.addEventListener("focus", wake);
    document.addEventListener("visibilitychange", wake);
    return () => {
      gone = true;
      window.removeEventListener("focus", wake);
      document.removeEventListener("visibilitychange", wake);
      controller.dispose();
    };
  }, [model, production]);
  return wiring;
}

export function useDeviceSettings(model: WorkspaceModel, production: boolean): DeviceSettings {
  const theme = useThemeSettings(model);
  const { updates, info } = useDesktopUpdateWiring(model, production);
  return { theme, updates, info };
}
