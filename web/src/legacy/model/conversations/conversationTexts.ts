// The conversation actions' own texts, in both interface languages.

export type ConversationLocale = "en" | "zh";

export const CONVERSATION_TEXTS = {
  en: {
    companyAccessLapsed: "Company access expired or was revoked. Re-enroll it under Settings → Models & organizations, then reopen Rarur Ozovaz.",
    companyAccessUnavailable: "This company access is unavailable. Re-enroll it under Settings → Models & organizations before using company Agents.",
    notInDirectory: "This conversation is not in the current session directory. Refresh the list before opening it.",
    createFailed: (message: string) => `Could not create the conversation: ${message}`,
    createdListFailed: (message: string) => `The conversation was created and restored locally, but the list refresh failed: ${message}`,
    renameFailed: (message: string) => `Rename failed: ${message}`,
    archiveFailed: (message: string) => `Could not archive the conversation: ${message}`,
    deleteFailed: (message: string) => `Could not delete the conversation: ${message}`,
  },
  zh: {
    companyAccessLapsed: "公司授权已过期或被管理员撤销。请前往“设置 → 模型与组织”，在企业托管中重新接入后再打开 Agent 工作室。",
    companyAccessUnavailable: "当前公司授权已失效。请前往“设置 → 模型与组织”，在企业托管中重新接入后再使用公司 Agent。",
    notInDirectory: "这条对话不在当前会话目录中；请刷新列表后再打开。",
    createFailed: (message: string) => `无法新建会话：${message}`,
    createdListFailed: (message: string) => `会话已创建并恢复显示，但列表刷新失败：${message}`,
    renameFailed: (message: string) => `重命名失败：${message}`,
    archiveFailed: (message: string) => `无法归档会话：${message}`,
    deleteFailed: (message: string) => `无法删除会话：${message}`,
  },
} as const;
