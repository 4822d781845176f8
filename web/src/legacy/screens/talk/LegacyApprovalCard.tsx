// A tool action, a new colleague or a task permission waiting for the
// user's answer. Each choice is sent once; a task choice that failed can be
// retried only as the same choice, with the same command id.
import { useRef, useState } from "react";
import { useT } from "../../../i18n/TranslationContext";
import { closedState } from "../../model/cards/cardClock";
import { SingleAttempt } from "../../model/cards/singleAttempt";
import { offersTaskPermission } from "../../model/cards/taskOffer";
import type { ApprovalChoice } from "../../model/turns/approvalAnswers";
import type { ApprovalAnswer, ApprovalItem } from "../../model/turns/transcriptItems";
import { FAMILY_KEYS } from "./familyKeys";
import { useExpiryClock } from "./useExpiryClock";

export interface LegacyApprovalCardProps {
  readonly item: ApprovalItem;
  readonly taskApprovalSupported: boolean;
  readonly readOnly: boolean;
  readonly sessionId: string;
  readonly disabled: boolean;
  readonly onApproval: (approvalId: string, choice: ApprovalChoice, commandId: string | undefined, sessionId: string) => Promise<void>;
}

const STATUS_KEYS: Record<ApprovalAnswer, string> = {
  allow: "approvalAllowedOnce",
  always: "approvalAlwaysAllowed",
  deny: "approvalDenied",
  expired: "expired",
  task: "approvalTaskAccepted",
};

const text = (value: unknown): string => (typeof value === "string" ? value : "");

function AgentCreateBody({ presentation }: { readonly presentation: Readonly<Record<string, unknown>> }) {
  const { t } = useT();
  return (
    <div className="talk-card-body">
      <p>
        <strong>{t("agentCreateName")}</strong> {text(presentation.name)} @{text(presentation.username)}
      </p>
      <p>
        <strong>{t("agentCreateRole")}</strong> {text(presentation.role)}
      </p>
      <p>{text(presentation.description)}</p>
      <p className="talk-card-label">{t("agentCreateInstructions")}</p>
      <pre>{text(presentation.instructions)}</pre>
    </div>
  );
}

export function LegacyApprovalCard({ item, taskApprovalSupported, readOnly, sessionId, disabled, onApproval }: LegacyApprovalCardProps) {
  const { t } = useT();
  const now = useExpiryClock(item.expiresAt);
  const attempt = useRef(new SingleAttempt(item.taskApprovalCommandId));
  const [sending, setSending] = useState(false);
  const [taskTried, setTaskTried] = useState(item.taskApprovalCommandId !== undefined);
  const [failed, setFailed] = useState(false);
  const closed = closedState(item, now);
  const agentCreate = item.presentation?.kind === "agent-create" ? item.presentation : null;
  const offer = offersTaskPermission(item, { supported: taskApprovalSupported, readOnly, sessionId, now });
  const othersLocked = disabled || sending || item.taskApprovalCommandId !== undefined || taskTried;

  const choose = (choice: ApprovalChoice) => {
    if (disabled || closed !== undefined || sending) return;
    const commandKnown = item.taskApprovalCommandId !== undefined || attempt.current.commandId !== undefined;
    if (commandKnown && choice !== "task") return;
    if (choice === "task" && (!offer || attempt.current.locked)) return;
    setSending(true);
    setFailed(false);
    if (choice === "task") setTaskTried(true);
    const sent =
      choice === "task"
        ? attempt.current.submit((commandId) => onApproval(item.approvalId, "task", commandId, sessionId))
        : onApproval(item.approvalId, choice, undefined, sessionId);
    // After a success the card waits, still sending, until the item turns answered.
    sent.catch(() => {
      setSending(false);
      setFailed(true);
    });
  };

  const title = closed
    ? t(agentCreate && closed !== "deny" && closed !== "expired" ? "agentCreateApproved" : closed === "deny" || closed === "expired" ? "approvalActionClosed" : "approvalActionApproved")
    : t(agentCreate ? "agentCreateTitle" : "approvalTitle");
  const scope = agentCreate ? "agentCreateScope" : !item.allowAlways && !offer ? "approvalSingleActionScope" : "approvalScopeHint";
  return (
    <section className="talk-card talk-approval" data-closed={closed ?? undefined} aria-label={title}>
      <header className="talk-card-head">
        <strong>{title}</strong>
        <span className="talk-card-status">{t(closed ? STATUS_KEYS[closed] : "approvalPending")}</span>
      </header>
      {agentCreate ? (
        <AgentCreateBody presentation={agentCreate} />
      ) : (
        <div className="talk-card-body">
          <p className="talk-card-summary">{item.question}</p>
          <details>
            <summary>{t("approvalViewRequest")}</summary>
            <pre>{item.question}</pre>
          </details>
        </div>
      )}
      {closed === undefined ? (
        <>
          <p className="talk-card-hint">{t(scope)}</p>
          {offer && item.taskApproval ? (
            <p className="talk-card-hint">
              {t(FAMILY_KEYS[item.taskApproval.toolFamily] ?? "")} · {item.taskApproval.summary}
              <br />
              {t("approvalTaskScope")}
            </p>
          ) : null}
          <div className="talk-card-actions">
            <button type="button" className="ui-button primary" disabled={othersLocked} onClick={() => choose("allow")}>
              {t(agentCreate ? "agentCreateConfirm" : "allow")}
            </button>
            {offer ? (
              <button type="button" className="ui-button" disabled={disabled || sending} onClick={() => choose("task")}>
                {t("approvalForTask")}
              </button>
            ) : null}
            {!agentCreate && item.allowAlways !== false ? (
              <button type="button" className="ui-button" disabled={othersLocked} onClick={() => choose("always")}>
                {t("always")}
              </button>
            ) : null}
            <button type="button" className="ui-button" disabled={othersLocked} onClick={() => choose("deny")}>
              {t(agentCreate ? "agentCreateDecline" : "deny")}
            </button>
          </div>
          {failed ? (
            <p className="talk-card-error" role="alert">
              {t(taskTried ? "approvalTaskRetry" : "approvalSubmissionFailed")}
            </p>
          ) : null}
        </>
      ) : null}
    </section>
  );
}
