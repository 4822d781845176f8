// The Workspace interface's short profile dialog: name, role, emoji and an
// image avatar. It only collects and checks input; the caller saves.

import { useState } from "react";
import { ModalDialog } from "../dialog/ModalDialog";
import { AgentPortrait } from "../portrait/AgentPortrait";
import type { AgentProfile } from "../portrait/agentProfile";
import { validAvatar } from "../portrait/portraitRules";
import { AVATAR_ACCEPT, readAvatarFile } from "./avatarFile";
import "../controls/controls.css";
import "./profile.css";
import { useT } from "../../i18n/TranslationContext";

export interface ProfileSheetIdentity {
  readonly displayName: string;
  readonly title?: string;
  readonly emoji?: string;
  readonly avatar?: string;
}

export interface AgentProfileSheetProps {
  readonly agentRef: string;
  readonly systemRole?: string;
  readonly identity: Partial<AgentProfile>;
  readonly onClose: () => void;
  readonly onSave: (identity: ProfileSheetIdentity) => Promise<void>;
}

const text = (value: unknown) => (typeof value === "string" ? value : "");

export function AgentProfileSheet({ agentRef, systemRole, identity, onClose, onSave }: AgentProfileSheetProps) {
  const { t } = useT();
  const [name, setName] = useState(text(identity.displayName));
  const [role, setRole] = useState(text(identity.title));
  const [emoji, setEmoji] = useState(text(identity.emoji));
  const [avatar, setAvatar] = useState<string | undefined>(validAvatar(identity.avatar) ?? undefined);
  const [avatarError, setAvatarError] = useState("");
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState("");

  const chooseFile = async (file: File | undefined) => {
    if (!file) return;
    const outcome = await readAvatarFile(file);
    if ("dataUrl" in outcome) {
      setAvatar(outcome.dataUrl);
      setAvatarError("");
    } else {
      setAvatarError(t(outcome.problem === "size" ? "ws.profileSheet.avatarTooLarge" : outcome.problem === "type" ? "ws.profile.avatarTypeUnsupported" : "ws.profileSheet.avatarReadFailed"));
    }
  };

  const save = async () => {
    if (saving || name.trim() === "") return;
    setSaving(true);
    setError("");
    try {
      await onSave({ displayName: name.trim(), title: role.trim(), emoji: emoji.trim(), ...(avatar ? { avatar } : {}) });
      onClose();
    } catch (failure) {
      setError(failure instanceof Error ? failure.message : String(failure));
      setSaving(false);
    }
  };

  return (
    <ModalDialog title={t("ws.profileSheet.title")} onClose={onClose} closable={!saving} className="profile-sheet">
      <button type="button" className="profile-close" aria-label={t("ws.close")} disabled={saving} onClick={onClose}>
        ×
      </button>
      <div className="profile-preview">
        <AgentPortrait agentRef={agentRef} systemRole={systemRole} name={name} identity={{ ...identity, displayName: name, emoji, avatar }} size="xlarge" />
      </div>
      <label className="profile-field">
        <span>{t("ws.profileSheet.displayName")}</span>
        <input value={name} maxLength={64} disabled={saving} onChange={(event) => setName(event.target.value)} />
      </label>
      <label className="profile-field">
        <span>{t("ws.profileSheet.role")}</span>
        <input value={role} maxLength={80} disabled={saving} onChange={(event) => setRole(event.target.value)} />
      </label>
      <label className="profile-field">
        <span>{t("ws.profileSheet.emoji")}</span>
        <input value={emoji} maxLength={24} disabled={saving} onChange={(event) => setEmoji(event.target.value)} />
      </label>
      <label className="profile-field">
        <span>{t("ws.profileSheet.imageAvatar")}</span>
        <input type="file" accept={AVATAR_ACCEPT} disabled={saving} onChange={(event) => void chooseFile(event.target.files?.[0])} />
      </label>
      {avatarError && (
        <p className="profile-error" role="alert">
          {avatarError}
        </p>
      )}
      {avatar && (
        <button type="button" className="ui-button" disabled={saving} onClick={() => setAvatar(undefined)}>
          {t("ws.profileSheet.avatarRemove")}
        </button>
      )}
      {error && (
        <p className="profile-error" role="alert">
          {error}
        </p>
      )}
      <div className="profile-actions">
        <button type="button" className="ui-button ui-button-primary" disabled={saving || name.trim() === ""} onClick={() => void save()}>
          {t(saving ? "ws.profileSheet.saving" : "ws.profileSheet.save")}
        </button>
      </div>
    </ModalDialog>
  );
}
