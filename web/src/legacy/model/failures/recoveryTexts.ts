// The texts of the recovery section at the top of a conversation's model
// menu, by the kind of failure remembered for the conversation.

import type { FailureKind } from "./turnFailures";

const RECOVERY_TEXTS = {
  en: {
    heading: "Current conversation connection",
    quota:
      "The provider reports insufficient allowance or balance for this connection. Choose another connection or check the allowance and reset time with the provider; model limits and plan usage rules vary by provider.",
    authentication:
      "This connection could not authenticate. Manage credentials for Token Plan and other connections in Models & connections, or confirm a transfer to another saved connection.",
    none: "Choose a saved connection here. Manage the current connection in Models & connections.",
    nativeImages:
      "History contains native images. A personal target needs a model with confirmed image support. Images are kept and nothing is sent automatically.",
    manage: "Manage current connection",
  },
  zh: {
    heading: "当前对话连接",
    quota: "服务商提示该连接的额度或余额不足。请选择其他连接，或向服务商确认额度与重置时间；各服务商的模型限制和套餐用量规则不同。",
    authentication: "该连接认证失败。请在「模型与连接」中管理 Token Plan 及其他连接的凭证，或确认转移到另一个已保存的连接。",
    none: "在这里选择已保存的连接。当前连接可在「模型与连接」中管理。",
    nativeImages: "历史记录包含原生图片。个人目标需要已确认支持图片的模型。图片会保留，不会自动发送任何内容。",
    manage: "管理当前连接",
  },
} as const;

export interface RecoveryTexts {
  readonly heading: string;
  readonly paragraph: string;
  readonly nativeImages: string | null;
  readonly manage: string;
}

export function recoveryTexts(locale: string, kind: FailureKind | null, nativeImages: boolean): RecoveryTexts {
  const texts = locale === "en" ? RECOVERY_TEXTS.en : RECOVERY_TEXTS.zh;
  return {
    heading: texts.heading,
    paragraph: kind === null ? texts.none : texts[kind],
    nativeImages: nativeImages ? texts.nativeImages : null,
    manage: texts.manage,
  };
}
