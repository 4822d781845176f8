// The composer's completion list and schedule drafts bound to the window and
// one engine client.

import { isObject } from "../../../lib/json";
import type { EngineClient } from "../../engine";
import { readSkills } from "../window/engineRecords";
import type { LegacyWindowModel } from "../window/LegacyWindowModel";
import { MentionList } from "./mentions";
import { ScheduleDrafts } from "./scheduleDrafts";
import { SkillCache } from "./skillCache";

const selectedRecord = (window: LegacyWindowModel) => {
  const { sessions, activeSessionId } = window.getSnapshot();
  return sessions.find((session) => session.id === activeSessionId) ?? null;
};

/** Skills are read once per connection and again after the plugins change. */
export function createMentionList(window: LegacyWindowModel, client: EngineClient): { mentions: MentionList; stop: () => void } {
  const cache = new SkillCache();
  let plugins = window.getSnapshot().plugins;
  const stop = window.subscribe(() => {
    const next = window.getSnapshot().plugins;
    if (next !== plugins) cache.clear();
    plugins = next;
  });
  const mentions = new MentionList({
    sessionId: () => window.getSnapshot().activeSessionId,
    skills: () => {
      const cwd = selectedRecord(window)?.cwd;
      return cache.get("connection", async () => readSkills(await client.listSkills(cwd)));
    },
    searchFiles: async (query, sessionId) => {
      const answer = await client.filesSearch(query, sessionId);
      const files = isObject(answer) && Array.isArray(answer.files) ? answer.files : [];
      return files.filter((file): file is string => typeof file === "string");
    },
  });
  return { mentions, stop };
}

export function createScheduleDrafts(window: LegacyWindowModel, client: EngineClient, reloadAutomations: () => Promise<void>): ScheduleDrafts {
  return new ScheduleDrafts({
    client: () => client,
    locale: () => window.getSnapshot().locale,
    features: () => new Set(["automations.colleague-owner.v1"].filter((name) => client.supportsFeature(name))),
    agentOf: (sessionId) => window.getSnapshot().sessions.find((session) => session.id === sessionId)?.agentRef ?? null,
    reloadAutomations,
  });
}
