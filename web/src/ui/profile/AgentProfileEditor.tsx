// The full profile dialog of an agent: its identity and persona, the engine
// it runs on, its model and effort, and dismissal. It collects and checks
// input; the caller saves and passes back `saving` and `error`.

import { useEffect, useState, type ReactNode } from "react";
import { loadCatalogues } from "../../i18n/catalogues";
import { useT } from "../../i18n/TranslationContext";
import { ModalDialog } from "../dialog/ModalDialog";
import { AgentPortrait } from "../portrait/AgentPortrait";
import { isHexColour } from "../portrait/portraitRules";
import { AVATAR_ACCEPT, readAvatarFile } from "./avatarFile";
import { EditorEngineSection } from "./EditorEngineSection";
import {
  DEFAULT_EDITOR_ACCENT,
  DEFAULT_ROOT_IDENTITY,
  editedIdentity,
  editorFlags,
  effectiveModel,
  effortAfterModelChange,
  effortLevelsOf,
  effortOptions,
  initialIdentityForm,
  modelIds,
  type EditedIdentity,
  type EditorAgent,
  type EditorModelEntry,
  type IdentityForm,
} from "./profileEditorRules";
import type { EngineOption } from "./runtimes";
import "../controls/controls.css";
import "./profile.css";

export interface ExecutionPatch {
  readonly model: string | null;
  readonly reasoningEffort: string | null;
}

export interface AgentProfileEditorProps {
  readonly agent: EditorAgent;
  readonly modelEntries: readonly EditorModelEntry[];
  readonly defaultModel?: string;
  readonly defaultReasoningEffort?: string;
  readonly saving: boolean;
  readonly error: string;
  readonly onClose: () => void;
  readonly onSave: (identity: EditedIdentity, execution?: ExecutionPatch) => void;
  readonly onArchive?: () => void;
  readonly runtimeOptions: readonly EngineOption[];
  readonly onSaveRuntime?: (runtimeId: string) => void;
}

const AVATAR_PROBLEMS = { type: "ws.profile.avatarTypeUnsupported", size: "ws.profile.avatarTooLarge", read: "ws.profile.avatarReadFailed" } as const;

function Field({ label, children }: { readonly label: string; readonly children: ReactNode }) {
  return (
    <label className="profile-field">
      <span>{label}</span>
      {children}
    </label>
  );
}

// The older interface does not load the Workspace catalogue the editor's texts come from.
function useWorkspaceTexts(locale: string): void {
  const [, setLoaded] = useState(0);
  useEffect(() => {
    let current = true;
    loadCatalogues(locale, ["ws"]).then(
      () => current && setLoaded((count) => count + 1),
      () => {},
    );
    return () => {
      current = false;
    };
  }, [locale]);
}

export function AgentProfileEditor(props: AgentProfileEditorProps) {
  const { agent, modelEntries, defaultModel, defaultReasoningEffort, saving, error, onClose, onSave, onArchive, runtimeOptions, onSaveRuntime } = props;
  const { locale, t } = useT();
  useWorkspaceTexts(locale);
  const flags = editorFlags(agent);
  const [form, setForm] = useState<IdentityForm>(() => initialIdentityForm(agent));
  const [model, setModel] = useState(agent.model ?? "");
  const [effort, setEffort] = useState(agent.reasoningEffort ?? "");
  const [notice, setNotice] = useState("");
  const [localError, setLocalError] = useState("");
  const locked = !flags.editable || saving;
  const executionLocked = !flags.executionEditable || saving;
  const identity = editedIdentity(form, agent.name);
  const levels = effortLevelsOf(effectiveModel(model, defaultModel, modelEntries, agent.model), modelEntries);
  const set = (key: keyof IdentityForm) => (event: { target: { value: string } }) => setForm({ ...form, [key]: event.target.value });

  const chooseAvatar = async (file: File | undefined) => {
    if (!file) return;
    const outcome = await readAvatarFile(file);
    if ("dataUrl" in outcome) {
      setForm((current) => ({ ...current, avatar: outcome.dataUrl }));
      setLocalError("");
    } else {
      setLocalError(t(AVATAR_PROBLEMS[outcome.problem]));
    }
  };
  const loadDefault = () => {
    setForm(DEFAULT_ROOT_IDENTITY);
    setLocalError("");
    setNotice(t("ws.profile.defaultLoadedNotice"));
  };
  const save = () => {
    if (locked || form.name.trim() === "") return;
    onSave(identity, flags.executionEditable ? { model: model || null, reasoningEffort: effort || null } : undefined);
  };
  const kind = flags.root ? "ws.profile.kindRoot" : agent.owner === "organization" ? "ws.profile.kindCompany" : "ws.profile.kindPersonal";
  const shownError = localError || error;

  return (
    <ModalDialog title={t("ws.profile.title")} onClose={onClose} closable={!saving} className="profile-editor">
      <header className="profile-editor-head">
        <AgentPortrait agentRef={agent.ref} name={identity.displayName} identity={{ version: 1, ...identity }} systemRole={agent.systemRole} size="large" />
        <div>
          <small>{t(kind)}</small>
          <p className="profile-note">@{agent.ref}</p>
        </div>
        <button type="button" className="profile-close" aria-label={t("ws.profile.close")} disabled={saving} onClick={onClose}>
          ×
        </button>
      </header>
      {flags.root ? (
        <p className="profile-note">
          <strong>{t("ws.profile.rootNote")}</strong> {t(flags.editable ? "ws.profile.rootEditableNote" : "ws.profile.rootGovernedNote")}
        </p>
      ) : !flags.editable ? (
        <p className="profile-note">
          <strong>{t("ws.profile.adminManaged")}</strong> {t("ws.profile.adminManagedNote")}
        </p>
      ) : null}
      <div className="profile-editor-grid">
        <Field label={t("ws.profile.fieldName")}>
          <input name="name" maxLength={64} value={form.name} disabled={locked} onChange={set("name")} />
        </Field>
        <Field label={t("ws.profile.fieldTitle")}>
          <input name="title" maxLength={80} value={form.title} disabled={locked} onChange={set("title")} />
        </Field>
        <Field label={t("ws.profile.fieldBio")}>
          <textarea name="bio" maxLength={220} rows={3} value={form.bio} disabled={locked} onChange={set("bio")} />
        </Field>
        <Field label={t("ws.profile.fieldTraits")}>
          <input name="traits" value={form.traits} placeholder={t("ws.profile.fieldTraitsPlaceholder")} disabled={locked} onChange={set("traits")} />
        </Field>
        <Field label={t("ws.profile.fieldEmoji")}>
          <input name="emoji" maxLength={24} value={form.emoji} disabled={locked} onChange={set("emoji")} />
        </Field>
        <Field label={t("ws.profile.fieldTheme")}>
          <input name="theme" maxLength={72} value={form.theme} disabled={locked} onChange={set("theme")} />
        </Field>
        <Field label={t("ws.profile.fieldCharacter")}>
          <input name="character" maxLength={32} placeholder="architect" value={form.character} disabled={locked} onChange={set("character")} />
        </Field>
        <Field label={t("ws.profile.fieldAccent")}>
          <span className="profile-accent">
            <input type="color" value={isHexColour(form.accent) ? form.accent : DEFAULT_EDITOR_ACCENT} disabled={locked} onChange={set("accent")} />
            <input name="accent" maxLength={7} value={form.accent} disabled={locked} onChange={set("accent")} />
          </span>
        </Field>
      </div>
      <div className="profile-avatar">
        <label className="ui-button">
          {t("ws.profile.changeAvatar")}
          <input type="file" hidden accept={AVATAR_ACCEPT} disabled={locked} onChange={(event) => void chooseAvatar(event.target.files?.[0])} />
        </label>
        {form.avatar ? (
          <button type="button" className="ui-button" disabled={locked} onClick={() => setForm({ ...form, avatar: "" })}>
            {t("ws.profile.remove")}
          </button>
        ) : null}
        <small className="profile-note">PNG / JPEG / WebP / GIF · 128 KB</small>
      </div>
      <EditorEngineSection
        key={`${agent.ref}\n${agent.runtime?.runtimeId ?? ""}\n${agent.runtime?.revision ?? ""}`}
        agent={agent}
        options={runtimeOptions}
        saving={saving}
        onSaveRuntime={onSaveRuntime}
      />
      <section className="profile-execution">
        <h3>{t("ws.profile.modelSection")}</h3>
        <p className="profile-note">{t("ws.profile.modelSectionNote")}</p>
        {flags.root ? <p className="profile-note">{t("ws.profile.mainExecutionNote")}</p> : agent.owner === "organization" ? <p className="profile-note">{t("ws.profile.companyExecutionNote")}</p> : null}
        <Field label={t("ws.rf.model")}>
          <select
            name="model"
            value={model}
            disabled={executionLocked}
            onChange={(event) => {
              setModel(event.target.value);
              setEffort(effortAfterModelChange(effort, event.target.value, defaultModel, modelEntries));
            }}
          >
            <option value="">{defaultModel ? t("ws.profile.followSpaceDefaultWithModel", { model: defaultModel }) : t("ws.profile.followSpaceDefaultPlain")}</option>
            {modelIds(modelEntries, agent.model).map((id) => (
              <option key={id} value={id}>
                {id}
              </option>
            ))}
          </select>
        </Field>
        <Field label={t("ws.rf.effort")}>
          <select name="effort" value={effort} disabled={executionLocked || levels.length === 0} onChange={(event) => setEffort(event.target.value)}>
            {effortOptions(levels, effort, defaultReasoningEffort, t).map((option) => (
              <option key={option.value} value={option.value}>
                {option.label}
              </option>
            ))}
          </select>
        </Field>
      </section>
      {notice && !shownError ? <p role="status">{notice}</p> : null}
      {shownError ? (
        <p className="profile-error" role="alert">
          {shownError}
        </p>
      ) : null}
      <footer className="profile-actions">
        {!flags.root && agent.allowedActions?.includes("archive") && onArchive ? (
          <button type="button" className="ui-button profile-dismiss" disabled={saving} onClick={onArchive}>
            {t("ws.profile.dismiss")}
          </button>
        ) : null}
        {flags.root && flags.editable ? (
          <button type="button" className="ui-button" disabled={saving} onClick={loadDefault}>
            {t("ws.profile.loadDefaultIdentity")}
          </button>
        ) : null}
        <button type="button" className="ui-button" disabled={saving} onClick={onClose}>
          {t(flags.editable ? "ws.profile.cancel" : "ws.profile.close")}
        </button>
        {flags.editable ? (
          <button type="button" className="ui-button ui-button-primary" disabled={saving || form.name.trim() === ""} onClick={save}>
            {t(saving ? "ws.profile.saving" : "ws.profile.save")}
          </button>
        ) : null}
      </footer>
    </ModalDialog>
  );
}
