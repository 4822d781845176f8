// The owner's review of a local tool source: its code fingerprints first,
// then one isolated start to read its tools, then approval. Closing a review
// always cancels its record on the Core, also when the page is left.

import { useCallback, useEffect, useRef, useState } from "react";
import { MessageKeyError } from "../../../core/errors";
import type { ReviewDetail, ReviewList } from "../../../core/mcpReview";
import type { ReviewDecision } from "../../../model/extensionOperations";
import type { WorkspaceModel } from "../../../model/WorkspaceModel";
import { useT } from "../../../../i18n/TranslationContext";

export interface ToolSourceReviewPanelProps {
  readonly model: WorkspaceModel;
  readonly workspaceId: string;
  readonly generation: string;
  // The permissions panel is busy or holds drafts.
  readonly blocked: boolean;
  readonly onOpenChange: (open: boolean) => void;
  readonly onDecided: (sourceId: string) => void;
}

const SAVED_NOTICES = new Set(["ws.mcpReview.saved", "ws.mcpReview.revoked"]);

// A refusal for want of the owner says how to become it from here.
const failureNotice = (failure: unknown, failureKey: string) =>
  failure instanceof MessageKeyError && failure.messageKey === "ws.mcpReview.owner_required" ? "ws.mcpReview.ownerSteps" : failureKey;

export function ToolSourceReviewPanel({ model, workspaceId, generation, blocked, onOpenChange, onDecided }: ToolSourceReviewPanelProps) {
  const { t } = useT();
  const [list, setList] = useState<ReviewList | null>(null);
  const [detail, setDetail] = useState<ReviewDetail | null>(null);
  const [openRecord, setOpenRecord] = useState<string | null>(null);
  const [loading, setLoading] = useState(false);
  const [unknown, setUnknown] = useState(false);
  const [notice, setNotice] = useState<string | null>(null);
  const [revokeArmed, setRevokeArmed] = useState(false);
  const request = useRef(0);
  const scope = `${workspaceId}|${generation}`;
  const openRef = useRef<string | null>(null);
  openRef.current = openRecord;

  const ask = useCallback(
    async <T,>(work: () => Promise<T>, done: (answer: T) => void, failureKey: string) => {
      const ticket = ++request.current;
      setLoading(true);
      try {
        const answer = await work();
        if (ticket === request.current) done(answer);
      } catch (failure) {
        if (ticket === request.current) {
          setUnknown(true);
          setNotice(failureNotice(failure, failureKey));
        }
      } finally {
        if (ticket === request.current) setLoading(false);
      }
    },
    [],
  );

  const loadList = useCallback(() => {
    setUnknown(false);
    void ask(() => model.mcpReviews(workspaceId, generation), setList, "ws.mcpReview.loadFailed");
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [ask, model, scope]);

  useEffect(() => {
    setList(null);
    setDetail(null);
    setOpenRecord(null);
    setNotice(null);
    loadList();
    return () => {
      // Leaving the page (or the scope) cancels an open record.
      request.current += 1;
      const record = openRef.current;
      if (record) void model.cancelMcpReview(record, workspaceId, generation).catch(() => undefined);
    };
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [loadList]);

  useEffect(() => onOpenChange(openRecord !== null), [openRecord, onOpenChange]);

  const open = (recordId: string) => {
    if (blocked || unknown || loading || openRecord || !list || list.readOnly || !list.allowed) return;
    setOpenRecord(recordId);
    setNotice(null);
    void ask(() => model.describeMcpReview(recordId, workspaceId, generation), setDetail, "ws.mcpReview.saveUnknown");
  };

  const decide = (decision: ReviewDecision) => {
    if (!detail || !openRecord) return;
    const allowed = decision === "inspect" ? detail.canInspect : decision === "approve" ? detail.canApprove : detail.hasReview && revokeArmed;
    if (!allowed) return;
    void ask(
      () => model.decideMcpReview(decision, openRecord, workspaceId, generation),
      (answer) => {
        setDetail(answer);
        setRevokeArmed(false);
        if (decision !== "inspect") {
          onDecided(answer.sourceId);
          setNotice(decision === "approve" ? "ws.mcpReview.saved" : "ws.mcpReview.revoked");
        }
      },
      "ws.mcpReview.saveUnknown",
    );
  };

  const close = () => {
    const record = openRecord;
    request.current += 1;
    setOpenRecord(null);
    setDetail(null);
    setRevokeArmed(false);
    setLoading(false);
    if (record) void model.cancelMcpReview(record, workspaceId, generation).catch(() => undefined);
    loadList();
  };

  const disabled = blocked || loading || unknown;
  return (
    <section className="settings-section review-panel" aria-label={t("ws.mcpReview.title")}>
      <div className="settings-item-head">
        <h3>{t("ws.mcpReview.title")}</h3>
        {openRecord ? (
          <button type="button" className="ui-button" onClick={close}>
            {t("ws.mcpReview.close")}
          </button>
        ) : (
          <button type="button" className="ui-button" disabled={loading} onClick={loadList}>
            {t("ws.extensions.reload")}
          </button>
        )}
      </div>
      <p className="settings-note">{t("ws.mcpReview.note")}</p>
      {blocked && <p className="settings-note">{t("ws.mcpReview.drafts")}</p>}
      {notice &&
        (SAVED_NOTICES.has(notice) ? (
          <p className="settings-success" role="status">
            {t(notice)}
          </p>
        ) : (
          <p className="settings-alert" role="alert">
            {t(notice)}
          </p>
        ))}
      {loading && <p className="settings-status">{t("ws.mcpReview.loading")}</p>}
      {list && !list.allowed && <p className="settings-note">{t("ws.mcpReview.owner_required")}</p>}
      {list?.allowed && list.readOnly && (
        <p className="settings-alert" role="alert">
          {t("ws.mcpReview.library_read_only")}
        </p>
      )}
      {!openRecord && list?.allowed && (
        <ul className="settings-list">
          {list.sources.map((source) => (
            <li key={source.sourceId} className="settings-item">
              <div className="settings-item-head">
                <strong>{source.name}</strong>
                <span className="settings-pill">{t(`ws.mcpReview.status.${source.status}`)}</span>
              </div>
              {source.reason && <p className="settings-note">{t(`ws.mcpReview.${source.reason}`)}</p>}
              <button type="button" className="ui-button ui-button-primary" disabled={disabled || !source.recordId || list.readOnly} onClick={() => source.recordId && open(source.recordId)}>
                {t("ws.mcpReview.open")}
              </button>
            </li>
          ))}
        </ul>
      )}
      {detail && openRecord && (
        <div className="settings-card-block review-detail" role="group" aria-label={t("ws.mcpReview.details")}>
          <strong>{detail.name}</strong>
          <p>
            {t("ws.mcpReview.source")}: {detail.sourceId} · {detail.transport}
          </p>
          {(
            [
              ["ws.mcpReview.binary", detail.binaryPath],
              ["ws.mcpReview.package", detail.packagePath],
              ["ws.mcpReview.binaryDigest", detail.binaryDigest],
              ["ws.mcpReview.packageDigest", detail.packageDigest],
              ["ws.mcpReview.launch", detail.launchSummary],
            ] as const
          ).map(([key, value]) =>
            value ? (
              <p key={key}>
                {t(key)}: <code className="settings-mono">{value}</code>
              </p>
            ) : null,
          )}
          <p className="settings-note">{t("ws.mcpReview.network")}</p>
          <p className="settings-note">{t("ws.mcpReview.credentials")}</p>
          {detail.reason && (
            <p className="settings-alert" role="alert">
              {t(`ws.mcpReview.${detail.reason}`)}
            </p>
          )}
          {detail.canInspect && (
            <>
              <p className="settings-note">{t("ws.mcpReview.startWarning")}</p>
              <button type="button" className="ui-button ui-button-primary" disabled={disabled} onClick={() => decide("inspect")}>
                {t("ws.mcpReview.inspect")}
              </button>
            </>
          )}
          {detail.tools.length > 0 && (
            <>
              <h4>{t("ws.extensions.tools")}</h4>
              <ul>
                {detail.tools.map((tool) => (
                  <li key={tool.name}>
                    <strong>{tool.name}</strong> {tool.description}
                    <details>
                      <summary>{t("ws.mcpReview.schema")}</summary>
                      <pre className="settings-mono">{JSON.stringify(tool.schema, null, 2)}</pre>
                      <p className="settings-mono">SHA256 · {tool.schemaDigest}</p>
                    </details>
                  </li>
                ))}
              </ul>
            </>
          )}
          {detail.canApprove && (
            <>
              <p className="settings-note">{t("ws.mcpReview.enableLater")}</p>
              <button type="button" className="ui-button ui-button-primary" disabled={disabled} onClick={() => decide("approve")}>
                {t("ws.mcpReview.approve")}
              </button>
            </>
          )}
          {detail.hasReview &&
            (revokeArmed ? (
              <div className="settings-card-block">
                <p className="settings-alert">{t("ws.mcpReview.revokeWarning")}</p>
                <div className="settings-actions">
                  <button type="button" className="ui-button" onClick={() => setRevokeArmed(false)}>
                    {t("ws.extensions.cancel")}
                  </button>
                  <button type="button" className="ui-button ui-button-primary" disabled={disabled} onClick={() => decide("revoke")}>
                    {t("ws.mcpReview.confirmRevoke")}
                  </button>
                </div>
              </div>
            ) : (
              <button type="button" className="ui-button" disabled={disabled} onClick={() => setRevokeArmed(true)}>
                {t("ws.mcpReview.revoke")}
              </button>
            ))}
        </div>
      )}
    </section>
  );
}
