export { TalkModel, FOLLOW_UP_DELAY_MS } from "./TalkModel";
export { SendPath, type SendOutcome, type SendOptions } from "./sendPath";
export { ApprovalAnswers, type ApprovalChoice } from "./approvalAnswers";
export { plugTalk } from "./plugTalk";
export { pageNotify, type TalkWindow, type SessionPlace } from "./talkWindow";
export type { TalkState, QueuedFollowUp, ContextMeter } from "./talkState";
export type { Transcript, TranscriptItem, ApprovalItem } from "./transcriptItems";
export { DelegatedReplies, type ViewedPlace } from "./delegatedReplies";
export { HistoryRewrites, historyItems } from "./historyRewrites";
