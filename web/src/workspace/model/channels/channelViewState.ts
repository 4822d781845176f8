// The one immutable snapshot the channel views render from.

import type { ChannelCatalog, ChannelConversation } from "./channelRecords";

export interface PendingSendView {
  readonly body: string;
  readonly requestId: string;
  readonly recipientIds: readonly string[];
  readonly state: "sending" | "unknown";
}

export interface ChannelViewState {
  readonly scope: string;
  readonly supported: boolean;
  readonly catalog: ChannelCatalog | null;
  readonly channelId: string | null;
  readonly channel: ChannelConversation | null;
  readonly loading: boolean;
  readonly saving: boolean;
  readonly draft: string;
  readonly recipientIds: readonly string[];
  readonly pending: PendingSendView | null;
  // Empty, or a message key.
  readonly error: string;
  readonly creationUnknown: boolean;
  // Id of the last thread row shown; null follows the latest.
  readonly historyAnchor: string | null;
  readonly queuedPosition: number | null;
  readonly queueAction: "resume" | "clear" | null;
  readonly queueUnknown: boolean;
  readonly autonomySaving: boolean;
  readonly autonomyUnknown: boolean;
  readonly autonomyChecking: boolean;
}

export const INITIAL_CHANNEL_VIEW: ChannelViewState = Object.freeze({
  scope: "",
  supported: false,
  catalog: null,
  channelId: null,
  channel: null,
  loading: false,
  saving: false,
  draft: "",
  recipientIds: [],
  pending: null,
  error: "",
  creationUnknown: false,
  historyAnchor: null,
  queuedPosition: null,
  queueAction: null,
  queueUnknown: false,
  autonomySaving: false,
  autonomyUnknown: false,
  autonomyChecking: false,
});

export const CHANNEL_ERROR = {
  loadFailed: "ws.channels.loadFailed",
  saveFailed: "ws.channels.saveFailed",
  createUnknown: "ws.channels.createUnknown",
  autonomyFailed: "ws.channels.autonomyFailed",
  autonomyUnknown: "ws.channels.autonomyUnknown",
  queueFull: "ws.channels.queueFull",
  queueFailed: "ws.channels.queueFailed",
  queueUnknown: "ws.channels.queueUnknown",
  sendFailed: "ws.channels.sendFailed",
  sendUnknown: "ws.channels.sendUnknown",
  cancelFailed: "ws.channels.cancelFailed",
  approvalFailed: "ws.channels.approvalFailed",
  pauseUnknown: "ws.question.pauseUnknown",
  questionUnsupported: "ws.question.unsupported",
  questionStale: "ws.question.stale",
  answerRequired: "ws.question.answerRequired",
  pickOne: "ws.question.channelPickOne",
  resumeBudget: "ws.notice.resumeBudget",
} as const;

export const isActiveState = (conversation: ChannelConversation | null | undefined): boolean =>
  conversation?.state === "running" || conversation?.state === "draining";
