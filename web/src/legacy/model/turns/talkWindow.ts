// What the talk model needs to know about the window around it: which
// conversation is in view, the Spaces, and a way to post a notification.
export interface SessionPlace {
  readonly title: string;
  readonly source: string;
  // The session's Space is the current one or one the user can switch to.
  readonly spaceReachable: boolean;
  // The session's Space is not the active one; its name for the notification.
  readonly otherSpaceName: string | null;
}

export interface TalkWindow {
  readonly locale: string;
  selectedSessionId(): string | null;
  placeOf(sessionId: string): SessionPlace | null;
  // Advances on every Space switch, so a late answer cannot mark the new Space.
  spaceGeneration(): number;
  reloadSessions(): void;
  // The window keeps the unseen marks and the launcher badge.
  markUnseen(sessionId: string): void;
  notify(title: string, body: string): void;
}

export const NO_WINDOW: TalkWindow = {
  locale: "en",
  selectedSessionId: () => null,
  placeOf: () => null,
  spaceGeneration: () => 0,
  reloadSessions: () => {},
  markUnseen: () => {},
  notify: () => {},
};

const OTHER_SPACE_BODY = {
  en: "A task finished in another Space. Switch there to view the result.",
  zh: "另一个空间中的任务已完成。切换到该空间后查看结果。",
} as const;

/** The desktop notification of a finished turn, or null when none is due. */
export function finishedTurnNotification(
  place: SessionPlace,
  reply: string,
  locale: string,
): { title: string; body: string } | null {
  if (place.source === "gateway" || place.source === "cron") return null;
  if (place.otherSpaceName !== null) {
    return {
      title: `Tavo · ${place.otherSpaceName}`,
      body: locale.startsWith("zh") ? OTHER_SPACE_BODY.zh : OTHER_SPACE_BODY.en,
    };
  }
  return { title: place.title || "Tavo", body: reply.slice(0, 120) };
}

/** The page's notifications, when the user allowed them. */
export function pageNotify(title: string, body: string): void {
  if (typeof Notification === "undefined" || Notification.permission !== "granted") return;
  new Notification(title, { body });
}
