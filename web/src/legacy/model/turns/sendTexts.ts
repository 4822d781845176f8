// The send path's own messages, in the two languages of the interface.
const TEXTS = {
  en: {
    notConnected: "Tavo engine is not connected",
    emptyInput: "Enter a message or add at least one attachment.",
    noAttachments: "This Tavo engine cannot send safe attachments. Update Tavo Desktop first.",
    canceledFollowUp: "Canceled the queued follow-up before it ran.",
    approvalDisconnected:
      "The Tavo engine disconnected, so the approval was not submitted. Reconnect and review it again.",
    taskUncertain: "The task permission result is uncertain. Retry the same task choice or revoke its permission.",
    taskUnavailable: "This task permission request is no longer available in the current session.",
    taskUnconfirmed: "The task permission state was not confirmed. Retry the same choice.",
    revokeUnavailable: "The task permission is not available in the current session.",
    revokeUnconfirmed: "Task permission revocation was not confirmed.",
    approvalInactive: "The approval conversation is no longer active.",
    readOnly:
      "This is a local read-only replay. Choose another available connection and continue with copied context.",
    reconnectedRetry: "Tavo engine reconnected; retry the message again",
    reconnectedReconcile: "Tavo engine reconnected while reconciling the retry",
    continuePhrase:
      "/continue I signed in again. Check the blocked authentication capability first; resume from the saved checkpoint only if it recovered, otherwise remain paused.",
  },
  zh: {
    notConnected: "Tavo engine is not connected",
    emptyInput: "请输入消息或添加至少一个附件。",
    noAttachments: "当前 Tavo 引擎版本不支持安全附件，请先更新 Tavo Desktop。",
    canceledFollowUp: "已取消尚未执行的补充消息。",
    approvalDisconnected: "Tavo 引擎已断开，审批未提交。重新连接后请重新确认。",
    taskUncertain: "The task permission result is uncertain. Retry the same task choice or revoke its permission.",
    taskUnavailable: "This task permission request is no longer available in the current session.",
    taskUnconfirmed: "The task permission state was not confirmed. Retry the same choice.",
    revokeUnavailable: "The task permission is not available in the current session.",
    revokeUnconfirmed: "Task permission revocation was not confirmed.",
    approvalInactive: "The approval conversation is no longer active.",
    readOnly: "当前仅查看本地历史。请选择另一条可用连接并携带上下文继续。",
    reconnectedRetry: "Tavo engine reconnected; retry the message again",
    reconnectedReconcile: "Tavo engine reconnected while reconciling the retry",
    continuePhrase: "/continue 我已完成重新登录。先检查受阻的认证能力；确认恢复后再从原检查点继续，仍未恢复则保持暂停。",
  },
} as const;

export type SendTexts = Readonly<Record<keyof (typeof TEXTS)["en"], string>>;

export const sendTexts = (locale: string): SendTexts => (locale.startsWith("zh") ? TEXTS.zh : TEXTS.en);
