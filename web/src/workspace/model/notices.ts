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

// Message keys of the conversation requests.
export const SEND_NOTICE = {
  runBlocked: "ws.runtimeAccess.runBlocked",
  syntheticRequired: "ws.notice.syntheticRequired",
  connectionRequired: "ws.notice.connectionRequired",
  answerRequired: "ws.question.answerRequired",
  questionUnsupported: "ws.question.unsupported",
  questionStale: "ws.question.stale",
  resumeConnection: "ws.notice.resumeConnection",
  resumeBudget: "ws.notice.resumeBudget",
  acceptancePending: "ws.notice.acceptancePending",
  receiptPending: "ws.notice.receiptPending",
  invalidReceipt: "ws.notice.invalidReceipt",
  requestRejected: "ws.notice.requestRejected",
  receiptUnavailable: "ws.notice.receiptUnavailable",
  approvalPending: "ws.notice.approvalPending",
  cancelPending: "ws.notice.cancelPending",
  pauseUnknown: "ws.question.pauseUnknown",
  asyncUnknown: "ws.question.async.unknown",
  resetRejected: "ws.native.resetRejected",
} as const;

// Message keys of the settings operations.
export const SETTINGS_NOTICE = {
  connectionSaveUnknown: "ws.connections.saveUnknown",
  connectionEditUnknown: "ws.connections.editUnknown",
  connectionModelsUpgrade: "ws.connectionModels.upgrade",
  runtimeFormUpgrade: "ws.rf.upgrade",
  localConfirmationExpired: "ws.notice.localConfirmationExpired",
  installViewChanged: "ws.notice.installViewChanged",
  installScopeMismatch: "ws.notice.installScopeMismatch",
  permissionsUpgrade: "ws.permissions.upgrade",
  permissionsUnavailableHere: "ws.permissions.unavailableHere",
  permissionsBusy: "ws.permissions.busy",
  extensionsUnavailable: "ws.extensions.unavailable",
  extensionsSaveUnknown: "ws.extensions.saveUnknown",
  reviewOwnerRequired: "ws.mcpReview.owner_required",
} as const;

// Plain texts, not keys: these failures are handled by code, never shown as they are.
export const OVERVIEW_CHANGED = "Overview view changed";
export const MEDIA_UNAVAILABLE = "Workspace media unavailable";
