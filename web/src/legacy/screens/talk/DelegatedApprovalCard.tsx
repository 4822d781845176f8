// An approval that delegated work asks through the conversation: one
// action, allowed or denied once.
import { useState } from "react";
import { useT } from "../../../i18n/TranslationContext";
import { isExpired } from "../../model/cards/cardClock";
import type { DelegatedApprovalRequest } from "../../model/cards/delegatedRequests";
import type { RegistryEntry } from "../../model/cards/interactionRegistry";
import { useExpiryClock } from "./useExpiryClock";

export interface DelegatedApprovalReplyInput {
  readonly approvalId: string;
  readonly sessionId: string;
  readonly turnId: string;
  readonly allow: boolean;
}

export interface DelegatedApprovalCardProps {
  readonly entry: RegistryEntry<DelegatedApprovalRequest> & { readonly request: DelegatedApprovalRequest };
  readonly heading: string;
  readonly disabled: boolean;
  readonly onReply: (reply: DelegatedApprovalReplyInput) => Promise<void>;
}

export function DelegatedApprovalCard({ entry, heading, disabled, onReply }: DelegatedApprovalCardProps) {
  const { t } = useT();
  const { request } = entry;
  const now = useExpiryClock(request.expiresAt);
  const [first, setFirst] = useState<boolean | null>(null);
  const [sending, setSending] = useState(false);
  const [done, setDone] = useState(false);
  const [failed, setFailed] = useState(false);
  const expired = isExpired(request.expiresAt, now);

  if (entry.outcome !== undefined || done) {
    return (
      <section className="talk-card talk-delegated" data-closed="true">
        <header className="talk-card-head">
          <strong>{heading}</strong>
        </header>
        <p>{t("externalDelegatedApprovalClosed")}</p>
      </section>
    );
  }
  const choose = (allow: boolean) => {
    // The first decision stands: a retry can only repeat it.
    if (disabled || sending || expired || (first !== null && first !== allow)) return;
    setFirst(allow);
    setSending(true);
    setFailed(false);
    onReply({ approvalId: request.approvalId, sessionId: request.sessionId, turnId: request.turnId, allow })
      .then(() => setDone(true), () => setFailed(true))
      .finally(() => setSending(false));
  };
  return (
    <section className="talk-card talk-delegated" aria-label={heading}>
      <header className="talk-card-head">
        <strong>{heading}</strong>
        <span className="talk-card-status">{t(expired ? "expired" : "approvalPending")}</span>
      </header>
      <div className="talk-card-body">
        <p className="talk-card-summary">{request.question}</p>
      </div>
      {expired ? null : (
        <>
          <p className="talk-card-hint">{t("approvalSingleActionScope")}</p>
          <div className="talk-card-actions">
            <button type="button" className="ui-button primary" disabled={disabled || sending || first === false} onClick={() => choose(true)}>
              {t("allow")}
            </button>
            <button type="button" className="ui-button" disabled={disabled || sending || first === true} onClick={() => choose(false)}>
              {t("deny")}
            </button>
          </div>
          {failed ? <p className="talk-card-error" role="alert">{t("approvalSubmissionFailed")}</p> : null}
        </>
      )}
    </section>
  );
}
