// The talk panels' own texts, in the two languages of the interface.
export const TALK_TEXTS = {
  en: {
    retryQueued: "Retry this queued message",
    retryTitle: "Retry",
    cancelQueued: "Cancel this queued message",
    cancelTitle: "Cancel queued input",
    attachmentMessage: "Attachment message",
    items: "items",
    jumpToNew: "Jump to new messages",
    tokens: "tokens",
  },
  zh: {
    retryQueued: "重试这条排队消息",
    retryTitle: "重试",
    cancelQueued: "取消这条排队消息",
    cancelTitle: "取消排队",
    attachmentMessage: "附件消息",
    items: "个上下文",
    jumpToNew: "查看新消息",
    tokens: "tokens",
  },
} as const;

export type TalkTexts = (typeof TALK_TEXTS)["en"] | (typeof TALK_TEXTS)["zh"];

export const talkTexts = (locale: string): TalkTexts => (locale.startsWith("zh") ? TALK_TEXTS.zh : TALK_TEXTS.en);
