// The history of one conversation: messages, the tool work between them,
// settled invitations, context summaries and the timing of each answer.

import { useEffect, useMemo, useRef, useState, type ReactNode } from "react";
import { MarkdownMessage } from "../../../ui/markdown/MarkdownMessage";
import { isReminderOnly, visibleMessageText } from "../../../ui/markdown/visibleText";
import type { MediaSource } from "../../../ui/media/mediaTypes";
import type { Conversation, HistoryEntry } from "../../core/conversation";
import type { JsonObject } from "../../../lib/json";
import type { AgentRecord } from "../../core/workspaceView";
import type { DiagnosticFile } from "../../model/runs/diagnosticFile";
import { validMessageTiming, type MessageTiming } from "../../model/runs/messageTiming";
import type { StageReport } from "../../model/runs/stageReport";
import { CompactionSummary } from "./CompactionSummary";
import { ExecutionBlock } from "./ExecutionBlock";
import { StageDetails } from "./StageDetails";
import { TimingChip } from "./TimingChip";
import { agentName, clockTime } from "./entryDisplay";
import { transcriptPlan, type TranscriptRow } from "./transcriptPlan";
import { countIn, registerFindRows } from "../../../ui/find/findMatches";
import { rowFindText } from "./rowFindText";
import { useVirtualRows } from "../../../ui/virtualRows/useVirtualRows";
import "../../../ui/controls/controls.css";
import "./transcript.css";
import { useT } from "../../../i18n/TranslationContext";

export interface TranscriptProps {
  readonly history: readonly HistoryEntry[];
  readonly agent: AgentRecord | null | undefined;
  readonly avatar?: ReactNode;
  // Serves the media items of rendered answers.
  readonly media?: MediaSource | null;
  readonly detailed: boolean;
  readonly onOpenAgent?: (agentId: string) => void;
  readonly historyOffset?: number;
  readonly conversation?: Conversation | null;
  readonly contextCompactions?: readonly JsonObject[];
  readonly messageTimings?: readonly unknown[];
  readonly stages?: readonly StageReport[];
  readonly alwaysShowTimingDiagnostics?: boolean;
  readonly onExportStage?: (report: StageReport) => Promise<DiagnosticFile>;
  readonly stageDisabled?: boolean;
}

// Stable stand-ins, so an absent list does not count as a change on every render.
const NO_STAGES: readonly StageReport[] = [];
const NO_COMPACTIONS: readonly JsonObject[] = [];

function startedAtOf(entry: HistoryEntry, reports: readonly StageReport[]): unknown {
  return (entry as { createdAt?: unknown }).createdAt ?? reports[0]?.provenance?.startedAt;
}

export function Transcript(props: TranscriptProps) {
  const { locale, t, phrase } = useT();
  const { history, agent, avatar, detailed, historyOffset = 0, stages = NO_STAGES, stageDisabled = false } = props;
  const [request, setRequest] = useState<{ attemptId: string; count: number } | null>(null);
  const compactions = props.contextCompactions ?? NO_COMPACTIONS;
  const timings = useMemo(
    () => (props.messageTimings ?? []).map(validMessageTiming).filter((timing): timing is MessageTiming => timing !== null),
    [props.messageTimings],
  );
  const rows = useMemo(
    () =>
      transcriptPlan({
        history,
        isHidden: isReminderOnly,
        detailed,
        historyOffset,
        conversation: props.conversation,
        contextCompactions: compactions,
        stages,
        alwaysShowTimingDiagnostics: props.alwaysShowTimingDiagnostics,
        expandedAttemptId: request?.attemptId ?? null,
      }),
    [history, detailed, historyOffset, props.conversation, compactions, stages, props.alwaysShowTimingDiagnostics, request?.attemptId],
  );
  const list = useRef<HTMLOListElement>(null);
  const keys = useMemo(() => rows.map((row) => row.key), [rows]);
  const { range, before, after, reveal } = useVirtualRows(keys, agent?.agentId ?? "", list);
  const latest = useRef({ rows, reveal });
  latest.current = { rows, reveal };
  useEffect(() => {
    const element = list.current;
    if (!element) return;
    return registerFindRows(element, {
      count: (query) =>
        latest.current.rows.flatMap((row, index) => {
          const count = countIn(rowFindText(row) ?? "", query);
          return count > 0 ? [{ row: index, count }] : [];
        }),
      rendered: (index) => {
        const key = latest.current.rows[index]?.key;
        return key === undefined ? null : ([...element.children].find((child) => (child as HTMLElement).dataset.rowKey === key) ?? null);
      },
      reveal: (index) => latest.current.reveal(index),
    });
  }, []);
  const askFull = (attemptId: string) =>
    setRequest((previous) => ({ attemptId, count: previous?.attemptId === attemptId ? previous.count + 1 : 1 }));
  const chip = (report: StageReport) => (
    <TimingChip key={report.attemptId} report={report} timings={timings} compactions={compactions} disabled={stageDisabled} onFullDiagnostics={askFull} />
  );
  const name = agentName(agent);

  // A row's element is kept while nothing it shows changes, so scrolling renders
  // only the rows that come into the page.
  const elements = useMemo(
    () => new WeakMap<TranscriptRow, ReactNode>(),
    // eslint-disable-next-line react-hooks/exhaustive-deps -- what the row elements read
    [name, avatar, locale, detailed, t, phrase, props.media, props.onOpenAgent, props.onExportStage, props.alwaysShowTimingDiagnostics, request, stageDisabled, timings, compactions],
  );
  const rowElement = (row: TranscriptRow): ReactNode => {
    const known = elements.get(row);
    if (known !== undefined) return known;
    const made = renderRow(row);
    elements.set(row, made);
    return made;
  };
  const renderRow = (row: TranscriptRow): ReactNode => {
    switch (row.kind) {
      case "compaction":
        return (
          <li key={row.key} data-row-key={row.key} className="transcript-row">
            <CompactionSummary compaction={row.compaction} />
          </li>
        );
      case "orphanChip":
        return (
          <li key={row.key} data-row-key={row.key} className="transcript-row transcript-orphan-chip">
            {chip(row.report)}
          </li>
        );
      case "stageDetails":
        return (
          <li key={row.key} data-row-key={row.key} className="transcript-row">
            <StageDetails
              report={row.report}
              timings={timings}
              alwaysShow={props.alwaysShowTimingDiagnostics ?? false}
              expandRequests={request?.attemptId === row.report.attemptId ? request.count : 0}
              disabled={stageDisabled}
              onExport={props.onExportStage}
            />
          </li>
        );
      case "execution":
        return (
          <li key={row.key} data-row-key={row.key} className="transcript-row">
            <ExecutionBlock item={row.item} settles={row.settles} showBlock={row.showBlock} detailed={detailed} onOpenAgent={props.onOpenAgent} />
          </li>
        );
      case "message": {
        const continued = row.continued ? " transcript-continued" : "";
        if (row.entry.role === "user") {
          const time = clockTime(locale, (row.entry as { createdAt?: unknown }).createdAt);
          return (
            <li key={row.key} data-row-key={row.key} className={`transcript-row transcript-user${continued}`}>
              <div className="transcript-bubble transcript-bubble-user" data-find-bubble="">
                {visibleMessageText(row.entry.content)}
              </div>
              {time && <span className="transcript-time">{time}</span>}
            </li>
          );
        }
        const time = clockTime(locale, startedAtOf(row.entry, row.reports));
        return (
          <li key={row.key} data-row-key={row.key} className={`transcript-row transcript-assistant${continued}`}>
            {!row.continued && <div className="transcript-name">{name}</div>}
            <div className="transcript-assistant-body">
              <span className="transcript-avatar" aria-hidden="true">
                {!row.continued && avatar}
              </span>
              <div className="transcript-bubble transcript-bubble-assistant" data-find-bubble="">
                <MarkdownMessage
                  text={row.entry.role === "assistant" ? row.entry.text : ""}
                  media={props.media}
                  locale={locale}
                  mediaUnavailableLabel={t("ws.media.unavailable")}
                  copyCodeLabel={t("ws.md.copyCode")}
                  copiedLabel={phrase("copied")}
                  copyFailedLabel={phrase("copyFailed")}
                />
              </div>
            </div>
            {(time || row.reports.length > 0) && (
              <div className="transcript-meta">
                {time && <span className="transcript-time">{time}</span>}
                {time && row.reports.length > 0 && " · "}
                {row.reports.map(chip)}
              </div>
            )}
          </li>
        );
      }
    }
  };

  return (
    <ol ref={list} className="transcript" aria-live="off">
      {before > 0 && <li className="transcript-spacer" aria-hidden="true" style={{ height: before }} />}
      {rows.slice(range.start, range.end).map(rowElement)}
      {after > 0 && <li className="transcript-spacer" aria-hidden="true" style={{ height: after }} />}
    </ol>
  );
}
