// What the overlay's parts share: the texts of the chosen language and the
// derived facts several parts read from the snapshot.

import type { CollaborationModel } from "../../model/collaboration/CollaborationModel";
import type { CollaborationViewState } from "../../model/collaboration/collaborationState";
import { isSendableDraft } from "../../model/collaboration/collaborationLimits";
import type { CollaborationTextKey } from "./collaborationTexts";

export type CollaborationLocale = "en" | "zh";

export interface CollaborationParts {
  readonly view: CollaborationViewState;
  readonly model: CollaborationModel;
  readonly texts: Readonly<Record<CollaborationTextKey, string>>;
  readonly locale: CollaborationLocale;
  readonly labels: ReadonlyMap<string, string>;
}

export const isReady = (view: CollaborationViewState) => view.phase === "ready" && view.bootstrap !== null;
export const canAdminister = (view: CollaborationViewState) => isReady(view) && (view.bootstrap?.membership.role === "OWNER" || view.bootstrap?.membership.role === "ADMIN");
export const currentChannel = (view: CollaborationViewState) => view.bootstrap?.channels.find((channel) => channel.id === view.channelId) ?? null;
export const ownPrincipal = (view: CollaborationViewState) => view.bootstrap?.membership.principalId ?? null;
export const mentionsLocked = (view: CollaborationViewState) => !view.channelId || !isReady(view) || view.pending !== null;
export const canSend = (view: CollaborationViewState) => Boolean(view.channelId) && isReady(view) && view.pending === null && isSendableDraft(view.draft);

export function workspaceName(view: CollaborationViewState, workspaceId: string): string {
  const listed = view.directory?.workspaces.find((entry) => entry.workspaceId === workspaceId);
  const current = workspaceId === view.workspaceId ? view.bootstrap?.displayName : undefined;
  return view.workspaceNames[workspaceId] ?? current ?? listed?.displayName ?? workspaceId;
}

const formatters = new Map<CollaborationLocale, Intl.DateTimeFormat>();

export function messageTime(createdAt: string, locale: CollaborationLocale): string {
  const when = new Date(createdAt);
  if (Number.isNaN(when.getTime())) return "";
  let format = formatters.get(locale);
  if (!format) {
    format = new Intl.DateTimeFormat(locale === "zh" ? "zh-TW" : "en", { hour: "2-digit", minute: "2-digit" });
    formatters.set(locale, format);
  }
  return format.format(when);
}
