// The items of a conversation's transcript, as the window builds them from
// the engine's history and events.

export interface TranscriptAttachment {
  readonly kind: "image" | "directory" | "file";
  readonly name: string;
  readonly strategy?: string;
}

export interface Usage {
  readonly input: number;
  readonly output: number;
  readonly requests?: number;
  readonly lastInput?: number;
  readonly cachedInput?: number;
}

export type TranscriptItem =
  | { readonly kind: "user"; readonly text: string; readonly attachments?: readonly TranscriptAttachment[]; readonly pendingId?: string }
  | { readonly kind: "text"; readonly text: string }
  | { readonly kind: "tool"; readonly name: string; readonly preview?: string }
  | { readonly kind: "diff"; readonly text: string }
  | { readonly kind: "notice"; readonly text: string }
  | { readonly kind: "output"; readonly text: string; readonly lines: number }
  | { readonly kind: "end"; readonly usage: Usage | null }
  | ApprovalItem;

export interface TaskOffer {
  readonly toolFamily: string;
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
