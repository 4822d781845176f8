// What a conversation's transcript holds, as the engine's events build it.
import type { TranscriptItem } from "../transcript/transcriptItems";

export type { ApprovalAnswer, ApprovalItem, TaskOffer, TranscriptItem } from "../transcript/transcriptItems";
export type UserItem = Extract<TranscriptItem, { kind: "user" }>;
export type Transcript = readonly TranscriptItem[];
