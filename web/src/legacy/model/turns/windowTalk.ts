// The talk model's view of the main window: the selection, the Spaces, the
// unseen marks and the page's notifications.
import type { SessionRecord } from "../window/engineRecords";
import type { LegacyWindowModel } from "../window/LegacyWindowModel";
import { pageNotify, type SessionPlace, type TalkWindow } from "./talkWindow";

const SPACE_FALLBACK = {
  en: { personal: "Personal", company: "Another company" },
  zh: { personal: "个人", company: "其他公司" },
} as const;

const REMEMBERED = 1_000;

export interface WindowTalk extends TalkWindow {
  // Stops following the window.
  readonly close: () => void;
}

export function windowTalk(window: LegacyWindowModel, notify: (title: string, body: string) => void = pageNotify): WindowTalk {
  // Advances whenever a Space switch starts or the active Space changes.
  let generation = 0;
  let seen = window.getSnapshot();
  // The list holds only the active Space's conversations; a turn that ends
  // after a switch still needs to know where its conversation lives.
  const known = new Map<string, SessionRecord>();
  const remember = (sessions: readonly SessionRecord[]) => {
    for (const session of sessions) {
      known.delete(session.id);
      known.set(session.id, session);
    }
    for (const id of known.keys()) {
      if (known.size <= REMEMBERED) break;
      known.delete(id);
    }
  };
  remember(seen.sessions);
  const close = window.subscribe(() => {
    const next = window.getSnapshot();
    if (next.sessions !== seen.sessions) remember(next.sessions);
    const switched = next.spaceSwitching && !seen.spaceSwitching;
    if (switched || next.spaceDirectory?.activeId !== seen.spaceDirectory?.activeId) generation += 1;
    seen = next;
  });

  const placeOf = (sessionId: string): SessionPlace | null => {
    const state = window.getSnapshot();
    const session = state.sessions.find((entry) => entry.id === sessionId) ?? known.get(sessionId);
    if (!session) return null;
    const directory = state.spaceDirectory;
    const activeId = directory?.activeId ?? "personal";
    const spaceId = session.spaceId || "personal";
    const space = directory?.spaces.find((entry) => entry.id === spaceId);
    const reachable = spaceId === activeId || (space !== undefined && space.accessState !== "locked");
    const fallback = SPACE_FALLBACK[state.locale === "en" ? "en" : "zh"];
    const name = space?.name || (spaceId === "personal" ? fallback.personal : fallback.company);
    return { title: session.title, source: session.source, spaceReachable: reachable, otherSpaceName: spaceId === activeId ? null : name };
  };

  return {
    get locale() {
      return window.getSnapshot().locale;
    },
    selectedSessionId: () => window.getSnapshot().activeSessionId,
    placeOf,
    spaceGeneration: () => generation,
    reloadSessions: () => void window.reloadSessions(),
    markUnseen: (sessionId) => window.markUnseen(sessionId),
    notify,
    close,
  };
}
