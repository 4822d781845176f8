// A summary that replaced older context: what it kept and what it cost.

import type { JsonObject } from "../../../lib/json";
import { useT } from "../../../i18n/TranslationContext";

const LISTS = [
  ["goals", "ws.compaction.goals"],
  ["decisions", "ws.compaction.decisions"],
  ["unfinished", "ws.compaction.unfinished"],
  ["references", "ws.compaction.references"],
  ["cards", "ws.compaction.cards"],
] as const;

const STATUS_KEYS: Readonly<Record<string, string>> = {
  completed: "ws.compaction.completed",
  failed: "ws.compaction.failed",
};

const textList = (value: unknown): string[] => (Array.isArray(value) ? value.filter((item): item is string => typeof item === "string") : []);

export function CompactionSummary({ compaction }: { compaction: JsonObject }) {
  const { t } = useT();
  const summary = (compaction.summary ?? {}) as JsonObject;
  const usage = (compaction.usage ?? {}) as JsonObject;
  const count = (value: unknown) => (typeof value === "number" ? String(value) : t("ws.compaction.unknown"));
  const recent = Array.isArray(summary.recent) ? (summary.recent as JsonObject[]) : [];
  return (
    <details className="transcript-compaction">
      <summary>{t(STATUS_KEYS[compaction.status as string] ?? "ws.compaction.pending")}</summary>
      <p className="transcript-note">{t("ws.compaction.reference")}</p>
      {LISTS.map(([field, title]) => {
        const items = textList(summary[field]);
        if (items.length === 0) return null;
        return (
          <section key={field}>
            <h4>{t(title)}</h4>
            <ul>
              {items.map((item, index) => (
                <li key={index}>{item}</li>
              ))}
            </ul>
          </section>
        );
      })}
      {recent.length > 0 && (
        <section>
          <h4>{t("ws.compaction.recent")}</h4>
          {recent.map((entry, index) => (
            <p key={index}>{typeof entry.text === "string" ? entry.text : ""}</p>
          ))}
        </section>
      )}
      <p className="transcript-note">
        {t("ws.compaction.cost", {
          calls: count(usage.requests),
          input: count(usage.inputTokens),
          output: count(usage.outputTokens),
          cached: count(usage.cachedInputTokens),
        })}
      </p>
    </details>
  );
}
