// Which conversation the work assistant answers in: the newest main-agent
// conversation of the active Space in the personal workspace, not one fed by
// a chat gateway or a schedule.

import type { SessionRecord } from "../window/engineRecords";

export function newestAssistantConversation(sessions: readonly SessionRecord[], activeSpaceId: string, personalFolder: string | null): string | null {
  const candidates = sessions.filter(
    (session) =>
      session.spaceId === activeSpaceId &&
      !session.archived &&
      !session.agentRef &&
      session.source !== "gateway" &&
      session.source !== "cron" &&
      personalFolder !== null &&
      session.cwd === personalFolder,
  );
  const newest = [...candidates].sort((a, b) => b.updatedAt.localeCompare(a.updatedAt))[0];
  return newest?.id ?? null;
}
