// The tool work between two answers: settled colleague invitations first,
// then, in detailed mode or after an error, the list of results.

import type { Translate } from "../../../i18n/translator";
import type { AgentCreateSettle } from "./agentCreateSettle";
import type { ExecutionItem } from "./transcriptPlan";
import { useT } from "../../../i18n/TranslationContext";

const RESULT_PREVIEW_UNITS = 5000;

const CLOSED_KEYS: Readonly<Record<string, string>> = {
  declined: "ws.approval.settledDeclined",
  expired: "ws.approval.settledExpired",
  aborted: "ws.approval.settledAborted",
};

export function toolLabel(t: Translate, name: string): string {
  const key = `ws.execution.${name}`;
  const text = t(key);
  return text === key ? name : text;
}

function SettleCard({ settle, onOpenAgent }: { settle: AgentCreateSettle; onOpenAgent?: (agentId: string) => void }) {
  const { t, phrase } = useT();
  if (settle.state === "created") {
    return (
      <div className="transcript-settle transcript-settle-created">
        <span>{phrase("createdColleague", { name: settle.name })}</span>
        {settle.agentId !== "" && onOpenAgent && (
          <button type="button" className="transcript-link" onClick={() => onOpenAgent(settle.agentId)}>
            {phrase("open")}
          </button>
        )}
      </div>
    );
  }
  return (
    <div className="transcript-settle transcript-settle-closed" role="note">
      <strong>{t("ws.approval.settledKicker")}</strong>
      <span>{settle.name === "" ? t("ws.approval.label") : t(CLOSED_KEYS[settle.state]!, { name: settle.name })}</span>
    </div>
  );
}

export interface ExecutionBlockProps {
  readonly item: ExecutionItem;
  readonly settles: readonly AgentCreateSettle[];
  readonly showBlock: boolean;
  readonly detailed: boolean;
  readonly onOpenAgent?: (agentId: string) => void;
}

export function ExecutionBlock({ item, settles, showBlock, detailed, onOpenAgent }: ExecutionBlockProps) {
  const { t } = useT();
  if (settles.length === 0 && !showBlock) return null;
  const count = item.count === 1 ? t("ws.execution.one") : t("ws.execution.count", { n: item.count });
  return (
    <div className="transcript-execution">
      {settles.map((settle, index) => (
        <SettleCard key={index} settle={settle} onOpenAgent={onOpenAgent} />
      ))}
      {showBlock && (
        <details className="transcript-execution-block" open={detailed}>
          <summary>
            {count} · {t("ws.execution.details")}
          </summary>
          <ul className="transcript-execution-results">
            {item.results.map(({ key, result }) => (
              <li key={key} className={result.isError ? "transcript-result transcript-result-error" : "transcript-result"} data-error={result.isError || undefined}>
                <span className="transcript-result-tool">{toolLabel(t, result.name)}</span>
                <pre className="transcript-result-content">{result.content.slice(0, RESULT_PREVIEW_UNITS)}</pre>
              </li>
            ))}
          </ul>
        </details>
      )}
    </div>
  );
}
