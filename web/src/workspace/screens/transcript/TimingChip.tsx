// The total under an answer; a click opens where the time went.

import { useCallback, useEffect, useLayoutEffect, useRef, useState } from "react";
import type { Translate } from "../../../i18n/translator";
import type { JsonObject } from "../../../lib/json";
import { timingForReport, type MessageTiming } from "../../model/runs/messageTiming";
import { diagnosticText, runBreakdown, type RunBreakdown } from "../../model/runs/runBreakdown";
import type { StageReport } from "../../model/runs/stageReport";
import { writeClipboard } from "./clipboard";
import { placePopover } from "../../../ui/virtualRows/popoverPlace";
import { timingForm } from "./stageText";
import { useT } from "../../../i18n/TranslationContext";

const SLOW_MS = 30_000;

export interface TimingChipProps {
  readonly report: StageReport;
  readonly timings: readonly MessageTiming[];
  readonly compactions: readonly JsonObject[];
  readonly disabled: boolean;
  readonly onFullDiagnostics: (attemptId: string) => void;
}

const SEGMENTS = [
  ["prepareMs", "ws.wait.prepareLabel"],
  ["startupMs", "ws.wait.startupLabel"],
  ["firstTokenMs", "ws.wait.firstLabel"],
  ["generationMs", "ws.wait.generationLabel"],
  ["toolsMs", "ws.wait.toolLabel"],
  ["finalizeMs", "ws.wait.finalizeLabel"],
] as const;

const EFFORT_SOURCE: Readonly<Record<string, string>> = { auto: "ws.wait.auto", user: "ws.wait.fixed", default: "ws.wait.default" };

function PhaseBar({ breakdown }: { breakdown: RunBreakdown }) {
  const { t } = useT();
  const parts = SEGMENTS.map(([field, label], position) => ({ label, position, ms: breakdown[field] ?? 0 })).filter((part) => part.ms > 0);
  const sum = parts.reduce((total, part) => total + part.ms, 0);
  const longest = Math.max(0, ...parts.map((part) => part.ms));
  return (
    <div className="timing-bar" role="img" aria-label={t("ws.wait.overlap")}>
      {parts.map((part) => (
        <span
          key={part.label}
          className={part.ms === longest ? "timing-bar-segment timing-bar-longest" : "timing-bar-segment"}
          style={{ width: `${(part.ms / sum) * 100}%`, opacity: 0.42 + 0.08 * part.position }}
          title={`${t(part.label)} ${timingForm(t, part.ms)}`}
        />
      ))}
    </div>
  );
}

function contextText(t: Translate, report: StageReport, compactions: readonly JsonObject[]): string {
  const compacted = compactions.some(
    (summary) =>
      summary.sessionId === report.sessionId &&
      summary.agentId === report.agentId &&
      summary.status === "completed" &&
      typeof summary.historyStart === "number" &&
      summary.historyStart <= report.historyStart,
  );
  if (compacted) return t("ws.wait.contextCompacted");
  if (report.contextTokens !== undefined) return t("ws.wait.contextTokens", { n: report.contextTokens });
  return t("ws.wait.unknownValue");
}

function effortText(t: Translate, report: StageReport): string {
  const { effort, effortSource } = report.runtime;
  if (effort === null) return t("ws.wait.unknownValue");
  const source = effortSource ? `${t(EFFORT_SOURCE[effortSource]!)} → ` : "";
  return `${source}${t(`ws.wait.effort.${effort}`)}`;
}

export function TimingChip({ report, timings, compactions, disabled, onFullDiagnostics }: TimingChipProps) {
  const { t } = useT();
  const [open, setOpen] = useState(false);
  const [copy, setCopy] = useState<"" | "copied" | "failed">("");
  const [place, setPlace] = useState<{ left: number; top: number } | null>(null);
  const chip = useRef<HTMLButtonElement>(null);
  const popover = useRef<HTMLDivElement>(null);
  const timing = timingForReport(report, timings);
  const breakdown = runBreakdown(report, timing);
  const total = timingForm(t, breakdown.totalMs);
  const slow = breakdown.totalMs !== null && breakdown.totalMs > SLOW_MS;

  const close = useCallback((refocus: boolean) => {
    setOpen(false);
    setPlace(null);
    if (refocus) chip.current?.focus();
  }, []);

  const reposition = useCallback(() => {
    const box = chip.current?.getBoundingClientRect();
    const pop = popover.current;
    if (!box || !pop) return;
    setPlace(placePopover(box, pop.offsetWidth, pop.offsetHeight, window.innerWidth, window.innerHeight));
  }, []);

  useLayoutEffect(() => {
    if (open) reposition();
  }, [open, reposition, copy]);

  useEffect(() => {
    if (!open) return;
    const inside = (target: EventTarget | null) =>
      target instanceof Node && (chip.current?.contains(target) || popover.current?.contains(target));
    const onPointer = (event: PointerEvent) => !inside(event.target) && close(false);
    const onKey = (event: KeyboardEvent) => event.key === "Escape" && close(true);
    window.addEventListener("pointerdown", onPointer, true);
    window.addEventListener("keydown", onKey);
    window.addEventListener("resize", reposition);
    window.addEventListener("scroll", reposition, true);
    return () => {
      window.removeEventListener("pointerdown", onPointer, true);
      window.removeEventListener("keydown", onKey);
      window.removeEventListener("resize", reposition);
      window.removeEventListener("scroll", reposition, true);
    };
  }, [open, close, reposition]);

  const onBlur = (event: React.FocusEvent) => {
    const next = event.relatedTarget;
    if (next instanceof Node && !chip.current?.contains(next) && !popover.current?.contains(next)) close(false);
  };

  const copyDiagnostics = async () => {
    const text = diagnosticText(report, timing);
    setCopy(text !== null && (await writeClipboard(text)) ? "copied" : "failed");
  };

  const label = `${t("ws.wait.details")} · ${total}`;
  return (
    <span className="timing-chip-wrap" onBlur={onBlur}>
      <button
        ref={chip}
        type="button"
        className={slow ? "timing-chip timing-chip-slow" : "timing-chip"}
        aria-label={label}
        aria-expanded={open}
        onClick={() => (open ? close(false) : setOpen(true))}
      >
        {slow && <span className="timing-chip-dot" aria-label={t("ws.wait.slow")} role="img" />}
        {total}
      </button>
      {open && (
        <div
          ref={popover}
          className="timing-popover"
          role="dialog"
          aria-label={label}
          style={{ position: "fixed", left: place?.left ?? 0, top: place?.top ?? 0, visibility: place ? "visible" : "hidden" }}
        >
          <h4>{label}</h4>
          <PhaseBar breakdown={breakdown} />
          <dl className="timing-list">
            <dt>{t("ws.wait.prepareLabel")}</dt>
            <dd>{timingForm(t, breakdown.prepareMs)}</dd>
            <dt>{t("ws.wait.startupLabel")}</dt>
            <dd>{timingForm(t, breakdown.startupMs)}</dd>
            <dt>{t("ws.wait.firstLabel")}</dt>
            <dd>{timingForm(t, breakdown.firstTokenMs)}</dd>
            <dt>{t("ws.wait.generationLabel")}</dt>
            <dd>{timingForm(t, breakdown.generationMs)}</dd>
            <dt>{t("ws.wait.toolLabel")}</dt>
            <dd>
              {breakdown.toolCount > 0
                ? t("ws.wait.observedTools", { n: breakdown.toolCount, duration: timingForm(t, breakdown.toolsMs) })
                : t("ws.wait.unknownValue")}
            </dd>
            <dt>{t("ws.wait.finalizeLabel")}</dt>
            <dd>{timingForm(t, breakdown.finalizeMs)}</dd>
            <dt>{t("ws.wait.effortLabel")}</dt>
            <dd>{effortText(t, report)}</dd>
            <dt>{t("ws.wait.contextLabel")}</dt>
            <dd>{contextText(t, report, compactions)}</dd>
          </dl>
          <p className="transcript-note">{t(breakdown.totalSource === "runtime" ? "ws.wait.runtimeTotal" : "ws.wait.overlap")}</p>
          <div className="timing-actions">
            <button
              type="button"
              className="ui-button"
              onClick={() => {
                close(false);
                onFullDiagnostics(report.attemptId);
              }}
            >
              {t("ws.wait.fullDiagnostics")}
            </button>
            <button type="button" className="ui-button" disabled={disabled} onClick={() => void copyDiagnostics()}>
              {t("ws.wait.copy")}
            </button>
            {copy !== "" && <span role="status">{t(copy === "copied" ? "ws.wait.copied" : "ws.wait.copyFailed")}</span>}
          </div>
          {copy === "failed" && (
            <pre className="timing-diagnostic-text" tabIndex={0}>
              {diagnosticText(report, timing) ?? ""}
            </pre>
          )}
        </div>
      )}
    </span>
  );
}
