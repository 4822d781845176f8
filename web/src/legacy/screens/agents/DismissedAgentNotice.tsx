// Shown on a dismissed agent's conversation: its history stays, and new work
// needs a hire from the talent market.

import type { AgentHandlers } from "../../model/agents/agentHandlers";
import type { WindowLocale } from "../../model/window/LegacyWindowModel";
import { localTexts } from "../../model/window/localTexts";
import { useStore } from "../conversation/useStore";
import { ENTRY_TEXTS } from "./entryTexts";
import "./entryPoints.css";

export function DismissedAgentNotice({ agents, agentRef, locale }: { readonly agents: AgentHandlers; readonly agentRef: string; readonly locale: WindowLocale }) {
  const { catalog } = useStore(agents);
  if (!catalog?.dismissedAgentRefs.includes(agentRef)) return null;
  const texts = localTexts(ENTRY_TEXTS, locale);
  return (
    <div className="legacy-read-only" role="note">
      <strong>{texts.dismissedTitle}</strong> {texts.dismissedNote}{" "}
      {agents.marketSupported() ? (
        <button type="button" className="legacy-link" onClick={() => agents.openTalentMarket()}>
          {texts.openMarket}
        </button>
      ) : null}
    </div>
  );
}
