// One coding session: its header, conversation and live activity, its own
// approval, then the continuation panel or the composer, and the inspector
// with the details or the managed terminal.

import { useEffect, useRef, useState } from "react";
import { useT } from "../../../i18n/TranslationContext";
import type { EngineClient } from "../../engine";
import type { ExternalSessionsModel } from "../../model/external/ExternalSessionsModel";
import type { ExternalSession } from "../../model/external/externalRecords";
import { defaultInspectorView, hasTerminal, roleKey, sessionSourceLabel, sessionStateKey, sourceBadge, type InspectorView } from "../../model/external/externalRules";
import type { WindowLocale } from "../../model/window/LegacyWindowModel";
import { terminalDockMode } from "../../model/external/sessionQuestions";
import { AssistantMessage } from "../conversation/AssistantMessage";
import { useStore } from "../conversation/useStore";
import { QuestionCard } from "../talk/QuestionCard";
import { SessionComposer } from "./SessionComposer";
import type { SessionNotes } from "./sessionMemory";
import { TerminalPanel } from "./TerminalPanel";
import { useSessionQuestions } from "./useSessionQuestions";

export interface SelectedSessionProps {
  readonly model: ExternalSessionsModel;
  readonly client: EngineClient;
  readonly session: ExternalSession;
  readonly locale: WindowLocale;
  readonly notes: SessionNotes;
}

const TOOL_PREVIEW = 90;
const MODE_KEYS = { live: "externalSessionsModeLive", managed: "externalSessionsModeManaged", history: "externalSessionsModeHistory" } as const;

export function SelectedSession({ model, client, session, locale, notes }: SelectedSessionProps) {
  const { t } = useT();
  const state = useStore(model);
  const source = model.sourceOf(session);
  const transcript = state.transcript?.session.id === session.id ? state.transcript : null;
  const activity = state.activity[session.id] ?? [];
  const approval = state.approvals[session.id] ?? null;
  const phase = state.phases[session.id] ?? "";
  const error = state.errors[session.id] || state.viewError;
  const [view, setShownView] = useState<InspectorView>(() => notes.view ?? defaultInspectorView(session, source));
  const setView = (next: InspectorView) => {
    notes.view = next;
    setShownView(next);
  };
  const [chosenDock, setChosenDock] = useState(notes.dock);
  const questions = useSessionQuestions(client, session.id);
  const dockMode = terminalDockMode(chosenDock, questions.open);
  const terminal = hasTerminal(session, source);
  // "Continue live terminal" opens the session on its terminal.
  useEffect(() => {
    if (terminal && model.takeTerminalFocus(session.id)) setShownView("terminal");
  }, [model, session.id, terminal]);
  const end = useRef<HTMLDivElement>(null);
  const messageCount = transcript?.messages.length ?? 0;
  useEffect(() => {
    end.current?.scrollIntoView?.({ block: "end" });
  }, [activity.length, messageCount, approval, questions.questions.length]);
  const removable = model.canRemove(session) && source?.capabilities.remove === true;
  return (
    <div className="external-session" data-dock-mode={view === "terminal" && terminal ? dockMode : undefined}>
      <header className="external-session-head">
        <button type="button" className="legacy-link-button" onClick={() => model.select(null)}>
          {t("externalSessionsBack")}
        </button>
        <span className="external-badge">{sourceBadge(session.sourceId)}</span>
        <div>
          <span className="external-eyebrow">{t("externalSessionsSelectedEyebrow")}</span>
          <h3>{session.title}</h3>
          <small>{session.workspaceName}</small>
        </div>
        {transcript ? <span className="external-chip">{t(MODE_KEYS[transcript.controlMode])}</span> : null}
        <span className="external-chip">{t(sessionStateKey(session.state))}</span>
        {removable ? (
          <button type="button" className="ui-button" disabled={phase !== ""} onClick={() => void model.remove()}>
            {phase === "remove" ? t("externalSessionsRemoving") : t("externalSessionsRemove")}
          </button>
        ) : null}
      </header>
      <div className="external-session-body">
        <section className="external-transcript" aria-label={t("externalSessionsTranscript")}>
          <h4>
            {t("externalSessionsTranscript")} · {sessionSourceLabel(session)}
          </h4>
          {state.transcriptLoading ? <p role="status">{t("externalSessionsLoadingTranscript")}</p> : null}
          {!state.transcriptLoading && messageCount === 0 && activity.length === 0 ? <p>{t("externalSessionsNoMessages")}</p> : null}
          {transcript?.messages.map((message) =>
            message.role === "assistant" ? (
              <AssistantMessage key={message.id} text={message.text} name={t(roleKey(message.role))} />
            ) : (
              <article key={message.id} className="external-message" data-role={message.role}>
                <strong>{t(roleKey(message.role))}</strong>
                <p>{message.text}</p>
              </article>
            ),
          )}
          {activity.map((item) =>
            item.kind === "tool" ? (
              <details key={item.id} className="external-tool">
                <summary>
                  {item.name} · {item.text.slice(0, TOOL_PREVIEW)}
                </summary>
                <pre>{item.text}</pre>
              </details>
            ) : item.kind === "text" ? (
              <div key={item.id} className="external-live" data-live="true">
                <AssistantMessage text={item.text} name={t("externalSessionsAssistant")} />
              </div>
            ) : (
              <article key={item.id} className="external-message" data-role={item.kind === "user" ? "user" : "notice"}>
                <strong>{item.kind === "user" ? t("externalSessionsYou") : t("externalSessionsSystem")}</strong>
                <p>{item.text}</p>
              </article>
            ),
          )}
          {approval ? (
            <div className="external-approval" role="group" aria-label={approval.question}>
              <p>{approval.question}</p>
              <button type="button" className="ui-button" onClick={() => void model.answerApproval("deny")}>
                {t("externalSessionsDeny")}
              </button>
              <button type="button" className="ui-button" onClick={() => void model.answerApproval("allow")}>
                {t("externalSessionsApprove")}
              </button>
              {approval.allowAlways ? (
                <button type="button" className="ui-button" onClick={() => void model.answerApproval("always")}>
                  {t("externalSessionsAlwaysApprove")}
                </button>
              ) : null}
            </div>
          ) : null}
          {questions.questions.map((entry) => (
            <QuestionCard key={entry.request.questionId} entry={entry} disabled={!transcript || transcript.readOnly} onReply={questions.reply} />
          ))}
          <div ref={end} />
        </section>
        {error ? (
          <p className="external-error" role="alert">
            {error}
          </p>
        ) : null}
        {transcript?.readOnly ? (
          <ContinuationPanel
            authentication={transcript.continuationUnavailableReason === "authentication_required"}
            resuming={phase === "resume"}
            busy={phase !== ""}
            onResume={() => void model.resume()}
          />
        ) : transcript ? (
          <SessionComposer notes={notes} model={model} session={session} source={source} transcript={transcript} phase={phase} approvalPending={approval !== null} questionOpen={questions.open} />
        ) : null}
      </div>
      <aside className="external-inspector">
        <div role="tablist">
          <button type="button" role="tab" aria-selected={view === "details"} onClick={() => setView("details")}>
            {t("externalSessionsDetailsView")}
          </button>
          {hasTerminal(session, source) ? (
            <button type="button" role="tab" aria-selected={view === "terminal"} onClick={() => setView("terminal")}>
              {t("externalSessionsTerminalView")}
            </button>
          ) : null}
        </div>
        {view === "terminal" && hasTerminal(session, source) ? (
          <TerminalPanel
            model={model}
            client={client}
            session={session}
            locale={locale}
            actionError={error}
            mode={dockMode}
            onModeChange={(mode) => {
              notes.dock = mode;
              setChosenDock(mode);
            }}
            onClose={() => setView("details")}
          />
        ) : (
          <SessionDetails session={session} />
        )}
      </aside>
    </div>
  );
}

function ContinuationPanel({ authentication, resuming, busy, onResume }: { authentication: boolean; resuming: boolean; busy: boolean; onResume: () => void }) {
  const { t } = useT();
  const prefix = authentication ? "externalSessionsAuthenticationRequired" : "externalSessionsReadOnly";
  return (
    <div className="external-continuation">
      <strong>{t(`${prefix}Title`)}</strong>
      <p>{t(`${prefix}Body`)}</p>
      <button type="button" className="ui-button" disabled={busy} onClick={onResume}>
        {resuming ? t("externalSessionsResuming") : authentication ? t("externalSessionsAuthenticationRetry") : t("externalSessionsResume")}
      </button>
    </div>
  );
}

function SessionDetails({ session }: { session: ExternalSession }) {
  const { t } = useT();
  const updated = new Date(session.updatedAt);
  const facts: Array<[string, string]> = [
    ["externalSessionsWorkspace", session.workspaceName],
    ["externalSessionsSource", sessionSourceLabel(session)],
    ["externalSessionsOrigin", session.origin || "—"],
    ["externalSessionsUpdated", Number.isNaN(updated.getTime()) ? session.updatedAt : updated.toLocaleString()],
    ["externalSessionsState", t(sessionStateKey(session.state))],
  ];
  return (
    <div className="external-details">
      <dl>
        {facts.map(([key, value]) => (
          <div key={key}>
            <dt>{t(key)}</dt>
            <dd>{value}</dd>
          </div>
        ))}
      </dl>
      <ol>
        <li>
          <span>01</span> <strong>{t("externalSessionsProtectionTitle")}</strong>
          <p>{t("externalSessionsProtectionBody")}</p>
        </li>
        <li>
          <span>02</span> <strong>{t("externalSessionsNextStage")}</strong>
          <p>{t("externalSessionsNextStageBody")}</p>
        </li>
      </ol>
    </div>
  );
}
