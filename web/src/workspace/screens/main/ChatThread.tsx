// The conversation thread of section "chat": the connect or hello card, the
// risk observations, the transcript, the cards below it and the end marker
// that scrolling follows.

import type { RefObject } from "react";
import type { ConversationCardsSlotProps, TranscriptSlotProps } from "../shared/slotProps";
import type { MainSlots } from "./slots";
import { useT } from "../../../i18n/TranslationContext";

export interface ChatThreadProps extends ConversationCardsSlotProps, TranscriptSlotProps {
  readonly slots: MainSlots;
  readonly production: boolean;
  readonly labMode: "approved" | "synthetic";
  readonly onConnect: (() => void) | null;
  readonly onChip: (text: string) => void;
  readonly onNewColleague: () => void;
  readonly endRef: RefObject<HTMLDivElement | null>;
}

interface NativeRisk {
  readonly kind?: unknown;
}

function nativeRisks(conversation: unknown): readonly NativeRisk[] {
  const risks = (conversation as { nativeRisks?: unknown }).nativeRisks;
  return Array.isArray(risks) ? risks.filter((risk): risk is NativeRisk => typeof risk === "object" && risk !== null) : [];
}

export function ChatThread(props: ChatThreadProps) {
  const { t } = useT();
  const { slots, view, production, labMode, onConnect, onChip, onNewColleague, endRef, disconnected } = props;
  const workspace = view.workspace!;
  const connected = Boolean(workspace.connections?.defaultConnectionId);
  const history = workspace.conversation.history;
  const risks = nativeRisks(workspace.conversation);
  // A deleted colleague's empty conversation offers nothing to start.
  const archived = workspace.agents.some((agent) => agent.agentId === workspace.selectedAgentId && agent.state === "archived");
  const { Transcript, ConversationCards } = slots;

  const body = production ? "ws.connection.body" : labMode === "approved" ? "ws.lab.real" : "ws.lab.synthetic";
  const action = production ? "ws.connection.configure" : labMode === "approved" ? "ws.connection.approved" : "ws.connection.synthetic";
  return (
    <div className="main-thread">
      {!connected && (
        <section className="main-card main-connect-card">
          <h2>{t("ws.connection.title")}</h2>
          <p>{t(body)}</p>
          {onConnect && (
            <button type="button" className="main-button" disabled={disconnected} onClick={onConnect}>
              {t(action)}
            </button>
          )}
        </section>
      )}
      {connected && history.length === 0 && !archived && (
        <section className="main-card main-hello-card">
          <h2>{t("ws.home.title")}</h2>
          <p>{t("ws.home.hint")}</p>
          <div className="main-chips">
            <button type="button" className="main-chip" disabled={disconnected} onClick={onNewColleague}>
              {t("ws.home.chip.colleague")}
            </button>
            <button type="button" className="main-chip" disabled={disconnected} onClick={() => onChip(t("ws.home.chip.tasks"))}>
              {t("ws.home.chip.tasks")}
            </button>
          </div>
        </section>
      )}
      {risks.length > 0 && (
        <section className="main-card main-risks" aria-label={t("ws.permissions.risks")}>
          <h3>{t("ws.permissions.risks")}</h3>
          <ul>
            {risks.map((risk, index) => (
              <li key={index}>
                {t(risk.kind === "external-publish" ? "ws.permissions.publish" : "ws.permissions.delete")} · {t("ws.permissions.observed")}
              </li>
            ))}
          </ul>
        </section>
      )}
      <Transcript {...props} historyOffset={view.localHistoryStart} />
      {ConversationCards && <ConversationCards {...props} />}
      <div ref={endRef} className="main-end" aria-hidden="true" />
    </div>
  );
}
