// The board bound to the window and one engine client: it reloads on window
// focus, on entering the automation zone and on a return to the personal
// Space, and recounts unseen runs as the view and the settings page change.

import { useEffect, useState, useSyncExternalStore } from "react";
import type { EngineClient } from "../../engine";
import { AUTO_SEEN_KEY, AutomationBoard, type BoardState } from "../../model/automations/AutomationBoard";
import { readAutomationView } from "../../model/automations/automationRecords";
import type { ConversationModels } from "../../model/conversations/conversationWiring";
import type { LegacyWindowModel } from "../../model/window/LegacyWindowModel";
import { readStored, writeStored } from "../../model/window/storedPreferences";

export function useAutomationBoard(window: LegacyWindowModel, client: EngineClient, models: ConversationModels): AutomationBoard {
  const [board] = useState(
    () =>
      new AutomationBoard({
        isPersonal: () => window.activeSpaceId() === "personal",
        inAutomationZone: () => window.getSnapshot().zone === "auto" && !window.getSnapshot().settings.open,
        settingsShowRuns: () => {
          const { settings } = window.getSnapshot();
          return settings.open && settings.section === "automations" && settings.automationView === "runs";
        },
        view: () => readAutomationView(window.getSnapshot().settings.automationView),
        setView: (view) => window.setAutomationView(view),
        setUnseenRunCount: (count) => window.setUnseenRunCount(count),
        readSeen: () => readStored(AUTO_SEEN_KEY),
        writeSeen: (text) => writeStored(AUTO_SEEN_KEY, text),
        showError: (text) => models.conversations.setError(text),
        forkRun: (sessionId) => models.conversations.forkConversation(sessionId),
        now: () => new Date(),
      }),
  );

  useEffect(() => {
    board.attach(client);
    const onFocus = () => void board.load();
    globalThis.addEventListener("focus", onFocus);
    return () => {
      globalThis.removeEventListener("focus", onFocus);
      board.detach();
    };
  }, [board, client]);

  useEffect(() => {
    let last = window.getSnapshot();
    return window.subscribe(() => {
      const next = window.getSnapshot();
      const previous = last;
      last = next;
      if (next.zone === "auto" && (previous.zone !== "auto" || (previous.settings.open && !next.settings.open))) board.enterZone();
      if (next.spaceDirectory?.activeId !== previous.spaceDirectory?.activeId) void board.load();
      if (next.settings !== previous.settings) board.refreshUnseen();
    });
  }, [board, window]);

  return board;
}

export function useBoardState(board: AutomationBoard): BoardState {
  return useSyncExternalStore(board.subscribe, board.getSnapshot);
}
