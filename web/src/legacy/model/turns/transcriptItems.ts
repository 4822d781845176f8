// What a conversation's transcript holds, as the engine's events build it.
import type { ToolFamily } from "../cards/taskApprovals";

export interface TaskOffer {
  readonly toolFamily: ToolFamily | string;
  readonly summary: string;
  readonly durationMs: number;
}

export type ApprovalAnswer = "allow" | "always" | "deny" | "task" | "expired";

export interface ApprovalItem {
  readonly kind: "approval";
  readonly approvalId: string;
  readonly question: string;
  readonly allowAlways: boolean;
  readonly answered?: ApprovalAnswer;
  readonly presentation?: Readonly<Record<string, unknown>>;
  readonly expiresAt?: string;
  readonly taskApproval?: TaskOffer;
  readonly allowForTask?: boolean;
  readonly taskApprovalCommandId?: string;
}

export interface UserItem {
  readonly kind: "user";
  readonly text: string;
  readonly attachments?: readonly { readonly kind: string; readonly name: string }[];
  readonly pendingId?: string;
}

export type TranscriptItem =
  | UserItem
  | { readonly kind: "text"; readonly text: string }
  | { readonly kind: "tool"; readonly name: string; readonly preview: string }
  | { readonly kind: "notice"; readonly text: string }
  | { readonly kind: "diff"; readonly text: string }
  | { readonly kind: "output"; readonly text: string; readonly lines: number }
  | ApprovalItem
  | { readonly kind: "end"; readonly usage: unknown };

export type Transcript = readonly TranscriptItem[];
