// The collaboration overlay's records and its snapshot, as the model keeps
// them and the view draws them.

export type CollaborationRole = "OWNER" | "ADMIN" | "MEMBER";
export type CollaborationPhase = "idle" | "loading" | "ready" | "error";
export type CollaborationPanelPhase = "unsupported" | CollaborationPhase;
export type WriteState = "sending" | "failed" | "unknown";

export interface CollaborationWorkspaceEntry {
  readonly workspaceId: string;
  readonly displayName?: string;
}

export interface CollaborationDirectory {
  readonly accountScope: string;
  readonly workspaces: readonly CollaborationWorkspaceEntry[];
  readonly nextCursor: string | null;
}

export interface CollaborationChannel {
  readonly id: string;
  readonly displayName: string;
}

export interface CollaborationMembership {
  readonly principalId: string;
  readonly epoch: string | number;
  readonly role: CollaborationRole;
}

export interface CollaborationBootstrap {
  readonly workspaceId: string;
  readonly displayName: string;
  readonly membership: CollaborationMembership;
  readonly channels: readonly CollaborationChannel[];
  readonly cursor: string;
}

export interface CollaborationMention {
  readonly kind: "human";
  readonly principalId: string;
}

export interface CollaborationMessage {
  readonly id: string;
  readonly channelId: string;
  readonly senderPrincipalId: string;
  readonly body: string;
  readonly createdAt: string;
  readonly sequence?: string;
  readonly mentions?: readonly CollaborationMention[];
}

export interface CollaborationMember {
  readonly principalId: string;
  readonly displayName: string;
  readonly kind: "human";
  readonly role: CollaborationRole;
}

export interface PendingCollaborationSend {
  readonly workspaceId: string;
  readonly channelId: string;
  readonly body: string;
  readonly idempotencyKey: string;
  readonly accountScope: string;
  readonly mentions?: readonly CollaborationMention[];
  readonly state: WriteState;
  readonly code?: string;
  readonly outcomeUncertain?: boolean;
}

export interface ChannelCreation {
  readonly slug: string;
  readonly displayName: string;
  readonly idempotencyKey: string;
  readonly state: WriteState;
  readonly code?: string;
}

export interface MemberRoster {
  readonly phase: CollaborationPanelPhase;
  readonly items: readonly CollaborationMember[];
  readonly nextCursor: string | null;
  readonly error: string | null;
  readonly limited: boolean;
}

export interface HistoryPaging {
  readonly phase: CollaborationPanelPhase;
  readonly nextBefore: string | null;
  readonly error: string | null;
  readonly limited: boolean;
}

export interface CollaborationViewState {
  readonly directory: CollaborationDirectory | null;
  readonly directoryBusy: boolean;
  readonly workspaceId: string | null;
  readonly bootstrap: CollaborationBootstrap | null;
  readonly phase: CollaborationPhase;
  readonly error: string | null;
  readonly channelId: string | null;
  readonly draft: string;
  readonly draftMentions: readonly CollaborationMention[];
  readonly mentionsSupported: boolean;
  readonly messages: readonly CollaborationMessage[];
  readonly pending: PendingCollaborationSend | null;
  readonly syncing: boolean;
  readonly hasMore: boolean;
  readonly creation: ChannelCreation | null;
  readonly workspaceNames: Readonly<Record<string, string>>;
  readonly members: MemberRoster;
  readonly history: HistoryPaging;
}

export const HARD_CODES: ReadonlySet<string> = new Set(["AUTH_REQUIRED", "SCOPE_CHANGED", "ACCESS_CHANGED"]);

export const emptyRoster = (phase: CollaborationPanelPhase): MemberRoster => ({ phase, items: [], nextCursor: null, error: null, limited: false });
export const emptyHistory = (phase: CollaborationPanelPhase): HistoryPaging => ({ phase, nextBefore: null, error: null, limited: false });

export function initialCollaborationState(): CollaborationViewState {
  return {
    directory: null,
    directoryBusy: false,
    workspaceId: null,
    bootstrap: null,
    phase: "idle",
    error: null,
    channelId: null,
    draft: "",
    draftMentions: [],
    mentionsSupported: false,
    messages: [],
    pending: null,
    syncing: false,
    hasMore: false,
    creation: null,
    workspaceNames: {},
    members: emptyRoster("unsupported"),
    history: emptyHistory("unsupported"),
  };
}
