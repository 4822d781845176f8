// A colleague's execution-permission tier and the platform's note. A tier
// changes only while the colleague's conversation is idle.

import { useId, useState } from "react";
import type { PermissionTier } from "../../../core/runtimePlatform";
import type { AgentRecord } from "../../../core/workspaceView";
import type { WorkspaceModel } from "../../../model/WorkspaceModel";
import { noticeText } from "../../../../ui/notice/noticeText";
import { errorText } from "./runtimePart";
import { useT } from "../../../../i18n/TranslationContext";

export interface PermissionTierSectionProps {
  readonly model: WorkspaceModel;
  readonly agent: AgentRecord;
  readonly conversationBusy: boolean;
  // Another action of the panel is running.
  readonly locked: boolean;
  // The tier the conversation's current task runs with, when the form shows it.
  readonly currentTaskTier?: string | null;
}

const tierKey = (tier: string | undefined) => (tier === "full-protected" ? "ws.permissions.full" : "ws.permissions.controlled");

export function PermissionTierSection({ model, agent, conversationBusy, locked, currentTaskTier }: PermissionTierSectionProps) {
  const { phrase, t, locale } = useT();
  const ids = useId();
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState("");
  const tier = agent.permissionTier;
  const platform = model.runtimePlatform();
  const tierSupported = model.supportsRuntimePermissions();
  const setTier = async (next: PermissionTier) => {
    setSaving(true);
    setError("");
    try {
      await model.setAgentPermissionTier(agent, next);
    } catch (failure) {
      setError(noticeText(errorText(failure), t, locale));
    } finally {
      setSaving(false);
    }
  };

  return (
    <details className="inspector-section runtime-permissions">
      <summary>
        {phrase("permissions")} · {t(tierKey(tier))}
      </summary>
      <label className="runtime-form-field" htmlFor={`${ids}-tier`}>
        {t("ws.permissions.label")}
      </label>
      <select
        id={`${ids}-tier`}
        className="runtime-form-select"
        value={tier ?? "unknown"}
        disabled={!tierSupported || locked || saving || conversationBusy}
        onChange={(event) => void setTier(event.target.value as PermissionTier)}
      >
        {!tier && <option value="unknown">{t("ws.permissions.unknown")}</option>}
        {(platform.permissionTiers.includes("full-protected") || tier === "full-protected") && (
          <option value="full-protected" disabled={!platform.permissionTiers.includes("full-protected")}>
            {t("ws.permissions.full")}
          </option>
        )}
        <option value="controlled">{t("ws.permissions.controlled")}</option>
      </select>
      {currentTaskTier && <p className="settings-note">{t("ws.permissions.current", { tier: t(tierKey(currentTaskTier)) })}</p>}
      <p className="settings-note">{t(!platform.systemWriteProtection ? "ws.permissions.noOsProtection" : "ws.permissions.help")}</p>
      {(agent as { permissionTierUnavailable?: boolean }).permissionTierUnavailable && (
        <>
          <p className="settings-alert" role="alert">
            {t("ws.permissions.unavailableHere")}
          </p>
          <button type="button" className="ui-button ui-button-primary" disabled={locked || saving || conversationBusy} onClick={() => void setTier("controlled")}>
            {t("ws.permissions.switchControlled")}
          </button>
        </>
      )}
      {!tierSupported && <p className="settings-note">{t("ws.permissions.upgrade")}</p>}
      {error && (
        <p className="settings-alert" role="alert">
          {error}
        </p>
      )}
    </details>
  );
}
