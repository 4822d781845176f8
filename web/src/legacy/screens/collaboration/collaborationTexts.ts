// The overlay's texts and the plain words for each engine code, by locale.

import type { LocalTexts } from "../../model/window/localTexts";
import { COLLABORATION_TEXTS_EN, type CollaborationTextKey } from "./collaborationTexts.en";
import { COLLABORATION_TEXTS_ZH } from "./collaborationTexts.zh";

export type { CollaborationTextKey };

export const COLLABORATION_TEXTS: LocalTexts<CollaborationTextKey> = { en: COLLABORATION_TEXTS_EN, zh: COLLABORATION_TEXTS_ZH };

export const collaborationErrorTexts: Readonly<Record<string, { readonly en: string; readonly zh: string }>> = {
  AUTH_REQUIRED: { en: "Sign in to Tavo or renew the expired authorization.", zh: "請先登入 Tavo 帳號；登入過期時請重新授權。" },
  SCOPE_CHANGED: { en: "Your sign-in changed. Reload Workspaces.", zh: "登入身分已改變。請重新載入工作空間。" },
  ACCESS_CHANGED: { en: "Access or content changed. Reload; old Workspace content is hidden.", zh: "權限或內容已改變，請重新載入。舊空間內容已隱藏。" },
  PROJECTION_PENDING: { en: "Workspace access is still synchronizing. Refresh shortly.", zh: "正在同步工作空間權限，稍後再重新整理。" },
  DIRECTORY_STALE: {
    en: "Workspace pagination expired or changed. Reload the directory; unconfirmed sends are retained.",
    zh: "空間清單的分頁已失效，請重新載入清單。未確認的發送記錄仍保留。",
  },
  HISTORY_STALE: {
    en: "History pagination expired or its access version changed. Reload channel history; unconfirmed sends are retained.",
    zh: "歷史分頁已失效或權限版本已變更，請重新讀取頻道紀錄。待確認的發送仍保留。",
  },
  MEMBERS_STALE: {
    en: "The member roster changed or its page expired. Reload members; drafts and unconfirmed sends are retained.",
    zh: "成員名冊已變更或分頁已過期，請重新讀取。草稿與待確認的發送仍保留。",
  },
  MENTION_TARGET_UNAVAILABLE: {
    en: "A mention target is not available; the message was not sent. Return to the draft to check targets.",
    zh: "提及對象目前不在可用名冊中，尚未發送。請返回草稿檢查對象。",
  },
  INVALID_INPUT: { en: "Check the input requirements.", zh: "內容不符合要求，請檢查輸入。" },
  UNAVAILABLE: { en: "Cannot connect. No service fallback or automatic resend occurred.", zh: "目前無法連線。未切換到其他服務，也未自動重送。" },
  OUTCOME_UNKNOWN: { en: "The outcome is not confirmed. Retry uses the same request identity.", zh: "尚未確認結果。重試會使用同一個發送編號。" },
};

/** A code's plain words; a code without them shows as itself, and none as an unconfirmed outcome. */
export function errorText(code: string | null | undefined, locale: "en" | "zh"): string {
  const key = code ?? "OUTCOME_UNKNOWN";
  return Object.hasOwn(collaborationErrorTexts, key) ? collaborationErrorTexts[key]![locale] : key;
}
