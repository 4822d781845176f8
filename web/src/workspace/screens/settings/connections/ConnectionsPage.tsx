// The model connections of the selected workspace: cards, the form, the
// upgrade of older storage, credential cleanup and the import of the older
// engine's connections. Writes run one at a time and are never resent.

import { useEffect, useState } from "react";
import { ModalDialog } from "../../../../ui/dialog/ModalDialog";
import { noticeText } from "../../../../ui/notice/noticeText";
import { failureNotice } from "../shared/failureNotice";
import type { WorkspacePageProps } from "../shared/pageProps";
import { ConnectionForm } from "./ConnectionForm";
import {
  alreadyImported,
  currentConnectionId,
  keyStateKey,
  migrationButton,
  pillKey,
  protocolKey,
  readConnectionStore,
  readLegacyEntries,
  storeAlert,
  storeReadOnly,
  type ConnectionCard,
  type ConnectionInput,
  type LegacyEntry,
} from "./connectionRules";
import { useT } from "../../../../i18n/TranslationContext";

type FormState = { readonly mode: "add" } | { readonly mode: "edit"; readonly id: string } | null;
const UNKNOWN = "ws.connections.unknown";

export function ConnectionsPage({ model, view, onDirty }: WorkspacePageProps) {
  const { t, locale } = useT();
  const workspace = view.workspace!;
  const store = readConnectionStore(workspace.connections);
  const workspaceName = String((workspace as { label?: unknown }).label ?? "");
  const [form, setForm] = useState<FormState>(null);
  const [typed, setTyped] = useState(false);
  const [busy, setBusy] = useState(false);
  const [notice, setNotice] = useState("");
  const [legacy, setLegacy] = useState<LegacyEntry[] | null>(null);
  const [legacyFailed, setLegacyFailed] = useState(false);
  const [importing, setImporting] = useState<LegacyEntry | null>(null);
  const [deleting, setDeleting] = useState<ConnectionCard | null>(null);

  useEffect(() => {
    let current = true;
    model.legacyConnections().then(
      (answer) => {
        if (!current) return;
        try {
          setLegacy(readLegacyEntries(answer));
        } catch {
          setLegacyFailed(true);
        }
      },
      () => current && setLegacyFailed(true),
    );
    return () => {
      current = false;
    };
  }, [model]);

  const dirty = form !== null || typed;
  useEffect(() => onDirty(dirty), [dirty, onDirty]);
  useEffect(() => () => onDirty(false), [onDirty]);

  if (!store) return <p className="settings-alert">{t("ws.connections.unavailable")}</p>;
  const readOnly = storeReadOnly(store);
  const alert = storeAlert(store);
  const migration = migrationButton(store);
  const current = currentConnectionId(store);
  const active = store.connections.filter((card) => card.status === "active");
  const editing = form?.mode === "edit" ? (store.connections.find((card) => card.id === form.id) ?? null) : null;
  const showForm = !readOnly && (form !== null || store.connections.length === 0);

  const run = async (action: () => Promise<unknown>) => {
    if (busy) return;
    setBusy(true);
    setNotice("");
    try {
      await action();
      setImporting(null);
      setDeleting(null);
    } catch (failure) {
      setNotice(failureNotice(failure, UNKNOWN));
    } finally {
      setBusy(false);
    }
  };

  const closeForm = () => {
    setForm(null);
    setTyped(false);
  };

  const submit = async (input: ConnectionInput) => {
    const payload = { label: input.label, provider: input.provider, baseURL: input.baseURL, defaultModel: input.defaultModel, apiKey: input.apiKey };
    const saved = editing ? await model.editConnection(editing.id, payload) : await model.configureConnection(payload);
    if (saved) closeForm();
    return saved;
  };

  const mask = (state: string) => t("ws.connections.mask", { state: t(state) });
  const locked = busy || readOnly;

  return (
    <section className="settings-section" aria-label={t("ws.connections.title")}>
      <h3>{t("ws.connections.heading")}</h3>
      {alert && (
        <p className="settings-alert" role="alert">
          {t(alert)}
        </p>
      )}
      {migration && (
        <button
          type="button"
          className="ui-button ui-button-primary"
          disabled={busy}
          onClick={() =>
            void run(() => model.retryConnectionMigration(store.revision))
          }
        >
          {t(migration.key, { n: migration.n, workspace: workspaceName })}
        </button>
      )}
      <ul className="settings-list">
        {active.map((card) => (
          <li key={card.id} className="settings-item" aria-label={card.label}>
            <div className="settings-item-head">
              <strong>{card.label}</strong>
              {card.id === current && <span className="settings-pill">{t(pillKey(store, card))}</span>}
            </div>
            <p>
              {t(protocolKey(card.provider))} · {card.defaultModel}
            </p>
            <p className="settings-mono">{card.baseURL}</p>
            <p>{mask(keyStateKey(store, card))}</p>
            <div className="settings-actions">
              <button
                type="button"
                className="ui-button"
                disabled={locked || card.id === store.defaultConnectionId}
                onClick={() => void run(() => model.changeConnection(card.id))}
              >
                {t("ws.connections.setCurrent")}
              </button>
              <button
                type="button"
                className="ui-button"
                disabled={locked}
                onClick={() => {
                  setForm({ mode: "edit", id: card.id });
                  setTyped(false);
                }}
              >
                {t("ws.connections.edit")}
              </button>
              <button type="button" className="ui-button" disabled={locked} onClick={() => setDeleting(card)}>
                {t("ws.connections.delete")}
              </button>
            </div>
          </li>
        ))}
        {store.connections
          .filter((card) => card.cleanupPending)
          .map((card) => (
            <li key={`cleanup-${card.id}`} className="settings-item">
              <strong>
                {card.label} · {t("ws.connections.cleanupPending")}
              </strong>
              <p className="settings-note">{t("ws.connections.cleanupNote")}</p>
              <button
                type="button"
                className="ui-button ui-button-primary"
                disabled={locked}
                onClick={() =>
                  void run(() => model.cleanupConnection(card.id, store.revision))
                }
              >
                {t("ws.connections.cleanup")}
              </button>
            </li>
          ))}
      </ul>
      <button
        type="button"
        className="ui-button"
        disabled={locked}
        onClick={() => {
          setTyped(false);
          setForm((open) => (open?.mode === "add" ? null : { mode: "add" }));
        }}
      >
        {t("ws.connections.add")}
      </button>
      {showForm && (
        <ConnectionForm
          key={form?.mode === "edit" ? form.id : "new"}
          editing={editing}
          onSubmit={submit}
          onCancel={form ? closeForm : null}
          onEdited={() => setTyped(true)}
        />
      )}
      {legacyFailed && <p className="settings-note">{t("ws.connections.legacyUnavailable")}</p>}
      {legacy && legacy.length > 0 && (
        <details className="settings-legacy">
          <summary>{t("ws.connections.legacyFound")}</summary>
          <p className="settings-note">{t("ws.connections.importNote")}</p>
          <ul className="settings-list">
            {legacy.map((entry) => (
              <li key={entry.id} className="settings-item" aria-label={entry.label}>
                <strong>{entry.label}</strong>
                <p>
                  {t(protocolKey(entry.provider))} · {entry.defaultModel}
                </p>
                <p className="settings-mono">{entry.baseURL}</p>
                <p>{mask("ws.connections.pending")}</p>
                {alreadyImported(entry, store.connections) ? (
                  <p className="settings-note">{t("ws.connections.imported")}</p>
                ) : (
                  <button type="button" className="ui-button" disabled={locked || !entry.keySaved} onClick={() => setImporting(entry)}>
                    {t("ws.connections.import")}
                  </button>
                )}
              </li>
            ))}
          </ul>
        </details>
      )}
      {importing && (
        <ModalDialog title={t("ws.connections.confirmImport")} onClose={() => setImporting(null)} closable={!busy}>
          <p>
            <strong>{t("ws.connections.importTitle", { name: importing.label })}</strong>
          </p>
          <p>
            {t(protocolKey(importing.provider))} · {importing.defaultModel}
          </p>
          <p className="settings-mono">{importing.baseURL}</p>
          <p className="settings-note">{t("ws.connections.importConfirmNote")}</p>
          <div className="dialog-actions">
            <button type="button" className="ui-button" onClick={() => setImporting(null)}>
              {t("ws.cancel")}
            </button>
            <button type="button" className="ui-button ui-button-primary" disabled={locked} onClick={() => void run(() => model.importConnection(importing.id))}>
              {t("ws.connections.importConfirm")}
            </button>
          </div>
        </ModalDialog>
      )}
      {deleting && (
        <ModalDialog title={t("ws.connections.confirmDelete")} onClose={() => setDeleting(null)} closable={!busy}>
          <p>
            <strong>{t("ws.connections.deleteTitle", { name: deleting.label })}</strong>
          </p>
          <p className="settings-note">{t("ws.connections.deleteNote")}</p>
          <div className="dialog-actions">
            <button type="button" className="ui-button" onClick={() => setDeleting(null)}>
              {t("ws.cancel")}
            </button>
            <button type="button" className="ui-button ui-button-primary" disabled={locked} onClick={() => void run(() => model.changeConnection(deleting.id, true))}>
              {t("ws.connections.deleteConfirm")}
            </button>
          </div>
        </ModalDialog>
      )}
      {notice && (
        <p className="settings-alert" role="alert">
          {noticeText(notice, t, locale)}
        </p>
      )}
    </section>
  );
}
