// One pair of conversation and agent models per engine client, with the
// agent roster of the active Space.

import { useEffect, useMemo, useRef } from "react";
import type { Translate } from "../../../i18n/translator";
import type { EngineClient } from "../../engine";
import type { AgentEntry } from "../../model/agents/agentRecords";
import { agentRoster, mainAgentRecord } from "../../model/agents/mainAgent";
import { createConversationModels, type ConversationModels } from "../../model/conversations/conversationWiring";
import type { LegacyWindowModel, WindowState } from "../../model/window/LegacyWindowModel";
import { useStore } from "./useStore";

export function useConversationModels(window: LegacyWindowModel, client: EngineClient, engineCwd: string, home: string, t: Translate): ConversationModels {
  // The translator changes when its catalogue arrives, and the home folder may come after the
  // models were made; they read the latest when they need either.
  const latest = useRef({ t, home });
  useEffect(() => {
    latest.current = { t, home };
  }, [t, home]);
  const models = useMemo(
    () =>
      createConversationModels({
        window,
        client,
        engineCwd,
        home: () => latest.current.home,
        text: (key) => latest.current.t(key),
        confirm: (question) => globalThis.confirm(question),
      }),
    [window, client, engineCwd],
  );
  useEffect(() => {
    void models.agents.loadAgents({ cwd: engineCwd }).catch(() => undefined);
  }, [models, engineCwd]);
  useEffect(() => {
    // Control with N opens a project folder.
    const onKey = (event: KeyboardEvent) => {
      if (!(event.ctrlKey || event.metaKey) || event.altKey || event.shiftKey || event.key.toLowerCase() !== "n") return;
      event.preventDefault();
      void models.folders.pickAndOpen().catch((error: unknown) => models.conversations.setError(error instanceof Error ? error.message : String(error)));
    };
    globalThis.addEventListener("keydown", onKey);
    return () => globalThis.removeEventListener("keydown", onKey);
  }, [models]);
  return models;
}

export function useRoster(models: ConversationModels, state: WindowState, engineCwd: string): AgentEntry[] {
  const { catalog } = useStore(models.agents);
  const spaceId = state.spaceDirectory?.activeId ?? "personal";
  const selected = state.sessions.find((session) => session.id === state.activeSessionId);
  return useMemo(() => {
    const personal = state.spaceDirectory?.spaces.find((space) => space.id === spaceId)?.kind !== "organization";
    const main = mainAgentRecord({ locale: state.locale === "en" ? "en" : "zh", home: selected?.cwd || engineCwd, spaceId, personal });
    return agentRoster(catalog?.agents ?? [], spaceId, main);
  }, [catalog, spaceId, state.locale, state.spaceDirectory, selected?.cwd, engineCwd]);
}
