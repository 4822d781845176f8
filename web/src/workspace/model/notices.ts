// Message keys the model reports in its view or its failures.
export const NOTICE = {
  invalidView: "ws.notice.invalidView",
  modeMismatch: "ws.notice.modeMismatch",
  workspaceUnavailable: "ws.notice.workspaceUnavailable",
  selectWorkspace: "ws.notice.selectWorkspace",
  scopeChanged: "ws.notice.scopeChanged",
  settingsNotReady: "ws.notice.settingsNotReady",
  syncing: "ws.notice.syncing",
  inheritancePending: "ws.notice.inheritancePending",
  inheritanceRolledBack: "ws.notice.inheritanceRolledBack",
  nativeNewReady: "ws.native.newReady",
  nativeResetUnknown: "ws.native.resetUnknown",
  stagesUnsupported: "ws.stages.unsupported",
  stagesExportFailed: "ws.stages.exportFailed",
} as const;

// Plain texts, not keys: these failures are handled by code, never shown as they are.
export const OVERVIEW_CHANGED = "Overview view changed";
export const MEDIA_UNAVAILABLE = "Workspace media unavailable";
