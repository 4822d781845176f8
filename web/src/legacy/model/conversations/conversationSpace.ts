// Which Space a conversation belongs to, and whether the window can open it
// from the active one.

export interface SpaceEntry {
  readonly id: string;
  readonly kind?: string;
  readonly profileId?: string;
  readonly profileIds?: readonly string[];
  readonly accessState?: string;
}

export interface SpaceLookup {
  readonly activeId: string;
  readonly switchLocked?: boolean;
  readonly spaces: readonly SpaceEntry[];
}

export interface SpacedConversation {
  readonly spaceId?: string;
  readonly profileId?: string;
}

export type ConversationAvailability = "current" | "missing" | "locked" | "access-unavailable" | "switchable";

export function conversationSpace(session: SpacedConversation, directory: SpaceLookup | null): string {
  if (session.spaceId) return session.spaceId;
  const profile = session.profileId;
  if (!profile) return "unbound";
  if (profile === "personal") return "personal";
  const owner = directory?.spaces.find((space) => space.profileId === profile || space.profileIds?.includes(profile));
  return owner?.id ?? `org-profile:${profile}`;
}

export function isAccessUnavailable(space: SpaceEntry | undefined): boolean {
  return space?.kind === "organization" && (space.accessState === "expired" || space.accessState === "invalid");
}

export function conversationAvailability(session: SpacedConversation, directory: SpaceLookup | null): ConversationAvailability {
  const spaceId = conversationSpace(session, directory);
  if (!directory) return spaceId === "personal" ? "current" : "missing";
  if (spaceId === directory.activeId) return "current";
  const space = directory.spaces.find((entry) => entry.id === spaceId);
  if (!space) return "missing";
  if (directory.switchLocked) return "locked";
  if (isAccessUnavailable(space)) return "access-unavailable";
  return "switchable";
}

const AVAILABILITY_KEYS = {
  missing: "sessionMissingSpaceError",
  locked: "sessionLockedSpaceError",
  "access-unavailable": "sessionUnavailableSpaceError",
} as const;

/** The dictionary key of the message for a conversation of another Space. */
export function availabilityMessageKey(availability: ConversationAvailability): string {
  return availability in AVAILABILITY_KEYS ? AVAILABILITY_KEYS[availability as keyof typeof AVAILABILITY_KEYS] : "sessionOtherSpaceError";
}

const TEMPORARY_ROOT = /^(?:\/private)?\/(?:tmp|var\/folders)\//;
const TEMPORARY_COMPONENT = /^(?:tmp\.[A-Za-z0-9]+|tavo-(?:test|dbg|serve)-.*)$/;

export function isTemporaryFolder(cwd: string): boolean {
  return TEMPORARY_ROOT.test(cwd) || cwd.split("/").some((part) => TEMPORARY_COMPONENT.test(part));
}

export interface ListableConversation {
  readonly source?: string;
  readonly archived?: boolean;
  readonly cwd?: string;
}

export function isVisibleConversation(session: ListableConversation): boolean {
  return session.source !== "cron" && !session.archived && !isTemporaryFolder(session.cwd ?? "");
}
