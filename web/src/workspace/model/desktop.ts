// The desktop services the Workspace screens use. Screens reach the desktop
// only through here, so the model's layer stays the one door to outside the
// page and a screen's test scripts the desktop in one place.

export type { DesktopUpdateInfo } from "../../native";
export { desktopUpdateInfo, ensureExtensionWindowWidth, isDesktopShell, workspaceExportConversation } from "../../native";
export { openDialog as chooseFile } from "../../native/plugins";
