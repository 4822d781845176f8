// The form for a new connection or changes to one. The key lives only in its
// field until the form is sent or cancelled, and is emptied either way.

import { useState, type FormEvent } from "react";
import { formComplete, isWebAddress, MAX_LABEL, type ConnectionCard, type ConnectionInput } from "./connectionRules";
import { useT } from "../../../../i18n/TranslationContext";

export interface ConnectionFormProps {
  readonly editing: ConnectionCard | null;
  readonly onSubmit: (input: ConnectionInput) => Promise<boolean>;
  // Null when the form cannot be dismissed (a workspace without connections).
  readonly onCancel: (() => void) | null;
  readonly onEdited: () => void;
}

export function ConnectionForm({ editing, onSubmit, onCancel, onEdited }: ConnectionFormProps) {
  const { t } = useT();
  const [label, setLabel] = useState(editing?.label ?? "");
  const [provider, setProvider] = useState<ConnectionInput["provider"]>(editing?.provider === "anthropic" ? "anthropic" : "openai");
  const [baseURL, setBaseURL] = useState(editing?.baseURL ?? "");
  const [defaultModel, setDefaultModel] = useState(editing?.defaultModel ?? "");
  const [apiKey, setApiKey] = useState("");
  const [saving, setSaving] = useState(false);
  const keepsKey = editing !== null && editing.keySaved && !editing.credentialRequired;
  const keyRequired = editing === null || editing.credentialRequired;
  const input: ConnectionInput = { label: label.trim(), provider, baseURL: baseURL.trim(), defaultModel: defaultModel.trim(), apiKey };
  // Save stays disabled while the address is wrong; this says why.
  const addressWrong = input.baseURL !== "" && !isWebAddress(input.baseURL);

  const edit =
    <T,>(set: (value: T) => void) =>
    (value: T) => {
      set(value);
      onEdited();
    };

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (saving || !formComplete(input, keyRequired)) return;
    setSaving(true);
    // The key leaves the page with this request; nothing here keeps it.
    setApiKey("");
    await onSubmit({ ...input });
    setSaving(false);
  };

  return (
    <form className="settings-form" onSubmit={(event) => void submit(event)} autoComplete="off">
      <label>
        {t("ws.connections.name")}
        <input value={label} required maxLength={MAX_LABEL} onChange={(event) => edit(setLabel)(event.target.value)} />
      </label>
      <label>
        {t("ws.connections.protocol")}
        <select value={provider} onChange={(event) => edit(setProvider)(event.target.value as ConnectionInput["provider"])}>
          <option value="openai">{t("ws.connections.openai")}</option>
          <option value="anthropic">{t("ws.connections.anthropic")}</option>
        </select>
      </label>
      <label>
        {t("ws.connections.baseURL")}
        <input type="url" value={baseURL} required placeholder="https://…" aria-invalid={addressWrong || undefined} onChange={(event) => edit(setBaseURL)(event.target.value)} />
      </label>
      {addressWrong && (
        <p className="settings-field-problem" role="alert">
          {t("ws.connections.baseURLInvalid")}
        </p>
      )}
      <label>
        {t("ws.connections.model")}
        <input value={defaultModel} required onChange={(event) => edit(setDefaultModel)(event.target.value)} />
      </label>
      <label>
        {t("ws.connections.apiKey")}
        {keepsKey && t("ws.connections.keepKey")}
        <input
          type="password"
          value={apiKey}
          required={keyRequired}
          autoComplete="new-password"
          spellCheck={false}
          autoCorrect="off"
          autoCapitalize="off"
          data-1p-ignore="true"
          data-lpignore="true"
          onChange={(event) => edit(setApiKey)(event.target.value)}
        />
      </label>
      <p className="settings-note">{t("ws.connections.keyNote")}</p>
      <p className="settings-note">{t("ws.connections.scopeNote")}</p>
      <div className="settings-actions">
        {onCancel && (
          <button
            type="button"
            className="ui-button"
            onClick={() => {
              setApiKey("");
              onCancel();
            }}
          >
            {t("ws.cancel")}
          </button>
        )}
        <button type="submit" className="ui-button ui-button-primary" disabled={saving || !formComplete(input, keyRequired)}>
          {t(saving ? "ws.connections.saving" : "ws.connections.save")}
        </button>
      </div>
    </form>
  );
}
