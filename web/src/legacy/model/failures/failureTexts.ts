// The English and Chinese texts of turn failures and company access.

export type TextLocale = "en" | "zh";

export const FAILURE_TEXTS = {
  en: {
    interrupted:
      "This turn was interrupted. Completed actions are not undone. Check the actual results before continuing from the saved progress to avoid duplicate uploads or messages.",
    quota:
      "The provider reports insufficient allowance or balance for the model connection. Switch to another available connection, or check the allowance and reset time with the provider.",
    authentication:
      "The model connection could not authenticate. Update this account in Models & connections, or switch to an available connection and retry.",
    empty: "The model returned no usable content. Your message was kept; retry or switch model connections.",
    generic:
      "This turn did not finish. Saved task progress and messages were kept. Check the task status and actual results before continuing to avoid duplicate uploads or messages.",
    requestFailed: "Request failed.",
    companyAccess:
      "Company access expired or was revoked. Re-enroll it under Settings → Models & organizations, then reopen Tavo.",
    companyUnavailable:
      "This company access is unavailable. Re-enroll it under Settings → Models & organizations before using company Agents.",
    imageSupportRequired: "Image support required",
  },
  zh: {
    interrupted: "本轮已被中断。已完成的操作不会撤销。请先核对实际结果，再从已保存的进度继续，以免重复上传或发送消息。",
    quota: "服务商提示该模型连接的额度或余额不足。请切换到其他可用连接，或向服务商确认额度与重置时间。",
    authentication: "模型连接认证失败。请在「模型与连接」中更新该账户，或切换到其他可用连接后重试。",
    empty: "模型没有返回可用内容。你的消息已保留，请重试或切换模型连接。",
    generic: "本轮没有完成。已保存的任务进度和消息都已保留。继续之前请核对任务状态和实际结果，以免重复上传或发送消息。",
    requestFailed: "请求失败。",
    companyAccess: "公司访问权限已过期或被撤销。请在「设置 → 模型与组织」中重新登记，然后重新打开 Tavo 智能体工作室。",
    companyUnavailable: "该公司访问权限不可用。请先在「设置 → 模型与组织」中重新登记，再使用公司智能体。",
    imageSupportRequired: "需要支持图片",
  },
} as const satisfies Record<TextLocale, Record<string, string>>;

export type FailureTexts = Readonly<Record<keyof (typeof FAILURE_TEXTS)["en"], string>>;

export function failureTexts(locale: string): FailureTexts {
  return locale === "en" ? FAILURE_TEXTS.en : FAILURE_TEXTS.zh;
}
