// "Business learning": the reviewed ledger with its scoreboard, four tabs and
// the records to approve, reject, revoke or propose to the organization.

import { useEffect, useState } from "react";
import { useT } from "../../../../i18n/TranslationContext";
import type { EngineClient } from "../../../engine";
import { LEARNING_TABS, actionsFor, formatLearningTime, latestEvidence, recordIndex, recordsOf, tabCount, type LearningLedger, type LearningRecord } from "../../../model/settings/learning";
import { LearningStore } from "../../../model/settings/LearningStore";
import { localTexts } from "../../../model/window/localTexts";
import { useStore } from "../../conversation/useStore";
import { SettingsBadge, SettingsLoading, SettingsNotice, SettingsPage } from "../SettingsLayout";
import { LEARNING_TEXTS, type LearningTextKey } from "./learningTexts";

type Texts = Readonly<Record<LearningTextKey, string>>;
type Locale = "en" | "zh";

const STATUS_KEYS: Record<string, LearningTextKey> = {
  pending: "statusPending",
  approved: "statusApproved",
  rejected: "statusRejected",
  revoked: "statusRevoked",
  submitted: "statusSubmitted",
};
const SCOPE_KEYS: Record<string, LearningTextKey> = { personal: "personal", project: "project" };
const isKind = (kind: string): kind is LearningTextKey & string => ["business_rule", "user_preference", "workflow", "correction", "failure_pattern", "action_ownership"].includes(kind);

interface RecordProps {
  readonly record: LearningRecord;
  readonly ledger: LearningLedger;
  readonly store: LearningStore;
  readonly busy: boolean;
  readonly texts: Texts;
  readonly locale: Locale;
}

function RecordRow({ record, ledger, store, busy, texts, locale }: RecordProps) {
  const { actions, submittedBadge } = actionsFor(record, ledger);
  const stable = record.stability === "stable";
  return (
    <li className="learning-record" data-record={record.id}>
      <div className="settings-tags">
        <strong className="learning-index">{recordIndex(record)}</strong>
        <SettingsBadge>{STATUS_KEYS[record.status] ? texts[STATUS_KEYS[record.status]!] : record.status}</SettingsBadge>
        <SettingsBadge>{texts[SCOPE_KEYS[record.scope] ?? "organizationScope"]}</SettingsBadge>
        <SettingsBadge>{isKind(record.kind) ? texts[record.kind] : record.kind}</SettingsBadge>
        <span className="settings-description">{formatLearningTime(record.updatedAt, locale)}</span>
      </div>
      <code className="settings-code">{record.patternKey}</code>
      <h3>{record.summary}</h3>
      {record.rationale ? (
        <p>
          <strong>{texts.rationale}</strong> {record.rationale}
        </p>
      ) : null}
      <div className="settings-tags">
        <SettingsBadge tone={stable ? "success" : "neutral"}>{stable ? texts.ready : texts.tentative}</SettingsBadge>
        <span>{`${record.occurrenceCount} ${texts.occurrences}`}</span>
        <span>{`${record.distinctTaskCount} ${texts.tasks}`}</span>
        <span>{`${texts.revision} ${record.revision}`}</span>
      </div>
      <details>
        <summary>{`${texts.evidence} · ${record.evidence.length}`}</summary>
        <ul className="settings-list">
          {latestEvidence(record).map((item) => (
            <li key={item.id}>
              <p>{item.summary}</p>
              <small>{`${item.source} · ${formatLearningTime(item.observedAt, locale)}`}</small>
            </li>
          ))}
        </ul>
      </details>
      {actions.length > 0 || submittedBadge ? (
        <div className="settings-actions">
          {actions.map(({ action, enabled }) => (
            <button
              key={action}
              type="button"
              className={action === "approve" || action === "submit" ? "ui-button ui-button-primary" : "ui-button"}
              disabled={busy || !enabled}
              onClick={() => void (action === "submit" ? store.submit(record) : store.review(record, action))}
            >
              {texts[action]}
            </button>
          ))}
          {submittedBadge ? <SettingsBadge tone="warning">{texts.submitted}</SettingsBadge> : null}
        </div>
      ) : null}
    </li>
  );
}

function Ledger({ ledger, store, texts, locale }: Omit<RecordProps, "record" | "busy"> & { readonly ledger: LearningLedger }) {
  const state = useStore(store);
  const records = recordsOf(ledger, state.tab);
  const scores: readonly (readonly [number, LearningTextKey])[] = [
    [ledger.summary.total, "candidates"],
    [ledger.summary.approved, "approved"],
    [ledger.summary.stable, "stable"],
    [ledger.summary.pending, "pending"],
  ];
  return (
    <>
      <div className="settings-scoreboard">
        {scores.map(([value, caption]) => (
          <div key={caption}>
            <strong>{value}</strong>
            <span>{texts[caption]}</span>
          </div>
        ))}
      </div>
      <SettingsNotice title={texts.privacyTitle} body={texts.privacy} />
      {!ledger.organization.active ? <SettingsNotice title={texts.noOrganization} /> : null}
      {state.notice ? (
        <SettingsNotice tone={state.notice.tone} title={state.notice.titleKey ? texts[state.notice.titleKey] : (state.notice.title ?? "")} body={state.notice.detail} />
      ) : null}
      <div className="settings-tabs">
        {LEARNING_TABS.map((tab) => (
          <button key={tab} type="button" className="ui-button" data-tab={tab} aria-current={state.tab === tab ? "page" : undefined} onClick={() => store.selectTab(tab)}>
            {`${texts[tab]} ${tabCount(ledger, tab)}`}
          </button>
        ))}
      </div>
      {records.length === 0 ? (
        <p className="settings-empty">{texts.empty}</p>
      ) : (
        <ul className="settings-list">
          {records.map((record) => (
            <RecordRow key={record.id} record={record} ledger={ledger} store={store} busy={state.busy !== null} texts={texts} locale={locale} />
          ))}
        </ul>
      )}
    </>
  );
}

export interface LearningCenterProps {
  readonly client: EngineClient | null;
  readonly cwd: string;
  readonly locale: Locale;
}

export function LearningCenter({ client, cwd, locale }: LearningCenterProps) {
  const texts = localTexts(LEARNING_TEXTS, locale);
  const { t } = useT();
  const [store] = useState(() => new LearningStore(client, cwd));
  const state = useStore(store);
  useEffect(() => {
    store.activate();
    void store.load();
    return () => store.dispose();
  }, [store]);
  const { ledger, busy } = state;
  const actions = (
    <div className="settings-actions">
      {ledger && ledger !== "old-engine" && ledger.organization.syncAvailable ? (
        <button type="button" className="ui-button" disabled={busy !== null} onClick={() => void store.sync()}>
          {busy === "sync" ? texts.syncing : texts.sync}
        </button>
      ) : null}
      <button type="button" className="ui-button" disabled={busy !== null} onClick={() => void store.refresh()}>
        {busy === "refresh" ? texts.refreshing : texts.refresh}
      </button>
    </div>
  );
  return (
    <SettingsPage headingId="settings-learning-title" eyebrow={texts.eyebrow} title={texts.title} description={texts.description} actions={actions}>
      {state.loading ? (
        <SettingsLoading text={t("loading")} />
      ) : ledger === null || ledger === "old-engine" ? (
        <>
          <SettingsNotice tone={ledger === "old-engine" ? "warning" : "neutral"} title={ledger === "old-engine" ? texts.oldEngine : texts.unavailable} />
          {state.notice ? <SettingsNotice tone={state.notice.tone} title={state.notice.title ?? ""} /> : null}
        </>
      ) : (
        <Ledger ledger={ledger} store={store} texts={texts} locale={locale} />
      )}
    </SettingsPage>
  );
}
