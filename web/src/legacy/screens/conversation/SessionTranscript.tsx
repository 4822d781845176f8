// One conversation's transcript: user messages, replies, background work
// folded into "See how Tavo worked", tool output, usage lines in "debug", and
// the task section. A long conversation keeps only the rows near the view in
// the page, so two thousand items open and scroll as fast as two hundred.

import { memo, useMemo, useRef, type ReactNode, type RefObject } from "react";
import { useT } from "../../../i18n/TranslationContext";
import { useVirtualRows } from "../../../ui/virtualRows/useVirtualRows";
import { groupTranscriptItems, type TranscriptEntry } from "../../model/transcript/groupTranscriptItems";
import type { TaskState } from "../../model/transcript/taskState";
import type { ApprovalItem, TranscriptItem, Usage } from "../../model/transcript/transcriptItems";
import type { ExecutionView } from "../../model/window/storedPreferences";
import { AssistantMessage, initials } from "./AssistantMessage";
import { TaskSection } from "./TaskSection";

const TOOL_LABELS: Record<string, string> = {
  task_intake: "executionActionUnderstand",
  task_checkpoint: "executionActionCheckpoint",
  todo_write: "executionActionTodo",
  agent_contact: "executionActionContact",
  agent_create: "executionActionCreateAgent",
};
const ATTACHMENT_GLYPHS = { image: "▧", directory: "▱", file: "▤" } as const;
const PAUSED_NOTICE = /^⏸ (?:agent paused|任务已暂停)/;

export interface SessionTranscriptProps {
  // Names the conversation: the row measurements start afresh with another one.
  readonly sessionId: string;
  readonly items: readonly TranscriptItem[];
  readonly busy: boolean;
  readonly assistantName: string;
  // The agent's portrait beside each reply, the same one the header shows.
  readonly assistantPortrait?: ReactNode;
  readonly taskState: TaskState | null;
  readonly displayMode: ExecutionView;
  readonly interactionCards?: ReactNode;
  readonly onRewind?: (index: number) => void;
  readonly onContinueTask?: (phrase: string) => void;
  readonly onDecision?: (option: string) => Promise<void>;
  readonly renderApproval?: (item: ApprovalItem) => ReactNode;
  // The transcript's own scroll area, for a host that follows the newest line.
  readonly scrollRef?: RefObject<HTMLDivElement | null>;
}

function UsageLine({ usage }: { readonly usage: Usage }) {
  const { t, locale } = useT();
  const n = (value: number) => value.toLocaleString(locale);
  const parts = [`· ${t("modelIo")} · ${t("modelInput")} ${n(usage.input)} + ${t("modelOutput")} ${n(usage.output)}`];
  if (usage.requests !== undefined) parts.push(`${n(usage.requests)} ${t("modelRequests")}`);
  if (usage.lastInput !== undefined) parts.push(`${t("latestContext")} ${n(usage.lastInput)}`);
  if (usage.cachedInput !== undefined) parts.push(`${t("cachedInput")} ${n(usage.cachedInput)}`);
  return (
    <p className="legacy-usage" title={t("modelIoTip")}>
      {`${parts.join(" · ")} ·`}
    </p>
  );
}

function ExecutionGroup({ rowKey, items, mode }: { readonly rowKey: string; readonly items: readonly TranscriptItem[]; readonly mode: ExecutionView }) {
  const { t } = useT();
  return (
    <details className="legacy-execution" data-row-key={rowKey}>
      <summary>
        {t("executionDetails")} {items.length} {t(items.length === 1 ? "executionStep" : "executionSteps")}
      </summary>
      {items.map((item, index) =>
        item.kind === "tool" ? (
          <p key={index} className="legacy-tool-line">
            <span aria-hidden="true">⚙</span> {t(TOOL_LABELS[item.name] ?? "executionAction")}
            {mode === "debug" ? <code>{item.name}</code> : null}
            {item.preview ? <span className="legacy-tool-preview">{item.preview}</span> : null}
          </p>
        ) : item.kind === "diff" ? (
          <pre key={index} className="legacy-diff">
            {item.text}
          </pre>
        ) : null,
      )}
    </details>
  );
}

// Whether an entry shows anything in this mode: rows that render nothing get no place in the list.
function shows(entry: TranscriptEntry, mode: ExecutionView): boolean {
  if (entry.kind === "group") return mode !== "concise";
  if (entry.item.kind === "output") return mode !== "concise";
  if (entry.item.kind === "end") return mode === "debug";
  return entry.item.kind !== "tool" && entry.item.kind !== "diff";
}

const entryKey = (entry: TranscriptEntry): string => (entry.kind === "group" ? `g${entry.items[0]?.index}` : `i${entry.index}`);

function SessionTranscriptView(props: SessionTranscriptProps) {
  const { sessionId, items, busy, assistantName, assistantPortrait, taskState, displayMode, interactionCards, onRewind, onContinueTask, onDecision, renderApproval, scrollRef } = props;
  const { t } = useT();
  const entries = useMemo(() => groupTranscriptItems(items).filter((entry) => shows(entry, displayMode)), [items, displayMode]);
  const keys = useMemo(() => entries.map(entryKey), [entries]);
  const list = useRef<HTMLDivElement>(null);
  const { range, before, after: below } = useVirtualRows(keys, sessionId, list);
  const lastUser = items.map((item) => item.kind).lastIndexOf("user");
  const after = items.slice(lastUser + 1);
  const paused = taskState?.progress?.state === "stopped";

  const single = (item: TranscriptItem, index: number): ReactNode => {
    switch (item.kind) {
      case "user":
        return (
          <div className="legacy-user">
            <p>{item.text}</p>
            {item.attachments?.map((attachment) => (
              <span key={attachment.name} className="legacy-chip" title={attachment.strategy}>
                {ATTACHMENT_GLYPHS[attachment.kind]} {attachment.name}
              </span>
            ))}
            {!busy && item.pendingId === undefined && onRewind ? (
              <button type="button" className="legacy-link-button" title={t("rewindHere")} aria-label={t("rewindHere")} onClick={() => onRewind(index)}>
                ↺
              </button>
            ) : null}
          </div>
        );
      case "text":
        return <AssistantMessage text={item.text} name={assistantName} portrait={assistantPortrait} />;
      case "notice":
        return paused && PAUSED_NOTICE.test(item.text) ? (
          <details className="legacy-fold">
            <summary>{t("pauseDiagnostic")}</summary>
            <pre>{item.text}</pre>
          </details>
        ) : (
          <p className="legacy-notice">{item.text}</p>
        );
      case "output":
        return (
          <details className="legacy-fold">
            <summary>
              {t("toolOutput")} · {item.lines} {t("outputLines")}
            </summary>
            <pre>{item.text}</pre>
          </details>
        );
      case "approval":
        return renderApproval?.(item) ?? null;
      case "end":
        return item.usage ? <UsageLine usage={item.usage} /> : null;
      default:
        return null;
    }
  };

  return (
    <div ref={scrollRef} className="legacy-transcript-scroll">
      <div ref={list} className="legacy-transcript">
        {before > 0 ? <div className="legacy-transcript-spacer" aria-hidden="true" style={{ height: before }} /> : null}
        {entries.slice(range.start, range.end).map((entry, offset) => {
          const key = keys[range.start + offset]!;
          return entry.kind === "group" ? (
            <ExecutionGroup key={key} rowKey={key} items={entry.items.map((each) => each.item)} mode={displayMode} />
          ) : (
            <div key={key} data-row-key={key} className="legacy-transcript-item" data-kind={entry.item.kind}>
              {single(entry.item, entry.index)}
            </div>
          );
        })}
        {below > 0 ? <div className="legacy-transcript-spacer" aria-hidden="true" style={{ height: below }} /> : null}
      </div>
      <TaskSection taskState={taskState} mode={displayMode} busy={busy} onContinueTask={onContinueTask} onDecision={onDecision} />
      {busy ? (
        <p className="legacy-busy" role="status">
          {assistantPortrait ?? <span className="legacy-initials">{initials(assistantName)}</span>} {assistantName} {t("working")} <span className="legacy-typing" aria-hidden="true">•••</span>
          {displayMode !== "concise" ? (
            <span>
              {" "}
              ⚙ {after.filter((item) => item.kind === "tool").length} ± {after.filter((item) => item.kind === "diff").length}
            </span>
          ) : null}
        </p>
      ) : null}
      {interactionCards}
    </div>
  );
}

export const SessionTranscript = memo(SessionTranscriptView);
