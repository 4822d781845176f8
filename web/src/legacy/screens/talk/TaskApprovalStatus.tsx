// The strip above the composer while a temporary task permission holds,
// with its revocation.
import { useRef, useState } from "react";
import { useT } from "../../../i18n/TranslationContext";
import { isExpired } from "../../model/cards/cardClock";
import { SingleAttempt } from "../../model/cards/singleAttempt";
import type { TaskApprovalState } from "../../model/cards/taskApprovals";
import { FAMILY_KEYS } from "./familyKeys";
import { useExpiryClock } from "./useExpiryClock";

export interface TaskApprovalStatusProps {
  readonly state: TaskApprovalState;
  readonly sessionId: string;
  readonly canRevoke: boolean;
  readonly onRevoke: (sessionId: string, commandId: string) => Promise<void>;
}

const two = (value: number) => String(value).padStart(2, "0");

export function TaskApprovalStatus({ state, sessionId, canRevoke, onRevoke }: TaskApprovalStatusProps) {
  const { t } = useT();
  const now = useExpiryClock(state.expiresAt);
  const attempt = useRef(new SingleAttempt());
  const [revoking, setRevoking] = useState(false);
  const [failed, setFailed] = useState(false);
  if (!state.active) return null;
  const until = new Date(state.expiresAt);
  const revoke = () => {
    if (attempt.current.locked) return;
    setRevoking(true);
    setFailed(false);
    attempt.current
      .submit((commandId) => onRevoke(sessionId, commandId))
      .catch(() => setFailed(true))
      .finally(() => setRevoking(false));
  };
  return (
    <div className="talk-task-permission" role="status">
      <strong>{t(isExpired(state.expiresAt, now) ? "taskApprovalVerifying" : "taskApprovalActive")}</strong>
      <span>{state.toolFamilies.map((family) => t(FAMILY_KEYS[family] ?? family)).join(" · ")}</span>
      <small>
        {t("taskApprovalUntil")} {two(until.getHours())}:{two(until.getMinutes())} · {t("taskApprovalStatusScope")}
      </small>
      {canRevoke && state.canRevoke ? (
        <button type="button" className="ui-button" disabled={revoking} onClick={revoke}>
          {t(revoking ? "taskApprovalRevoking" : "taskApprovalRevoke")}
        </button>
      ) : null}
      {failed ? (
        <p className="talk-card-error" role="alert">
          {t("taskApprovalRevokeFailed")}
        </p>
      ) : null}
    </div>
  );
}
