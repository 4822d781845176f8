// The editable copy of a proposed colleague, inside its approval card.

import type { PermissionTier } from "../../core/runtimePlatform";
import { DRAFT_LIMITS, type ColleagueDraft, type Namesakes, type RuntimeChoice } from "./approvalRules";
import { useT } from "../../../i18n/TranslationContext";

export interface ColleagueDraftFormProps {
  readonly cardId: string;
  readonly draft: ColleagueDraft;
  readonly onChange: (draft: ColleagueDraft) => void;
  readonly runtimes: readonly RuntimeChoice[];
  readonly tiers: readonly PermissionTier[];
  readonly writeProtection: boolean;
  readonly projectOptions: readonly string[];
  readonly namesakes: Namesakes;
  readonly busy: boolean;
  readonly restoreFailed: boolean;
  readonly onRestore: (() => void) | null;
}

const TIER_LABELS: Readonly<Record<PermissionTier, string>> = {
  "full-protected": "ws.approval.fullProtected",
  controlled: "ws.approval.controlled",
};

export function ColleagueDraftForm(props: ColleagueDraftFormProps) {
  const { t, phrase } = useT();
  const { cardId, draft, onChange, busy } = props;
  const field = (key: keyof typeof DRAFT_LIMITS, label: string, list?: string) => (
    <label className="cards-field">
      <span>{t(label)}</span>
      <input
        value={draft[key]}
        maxLength={DRAFT_LIMITS[key]}
        disabled={busy}
        list={list}
        onChange={(event) => onChange({ ...draft, [key]: event.target.value })}
      />
    </label>
  );
  const projects = `approval-${cardId}-projects`;
  const runtimeKnown = props.runtimes.some((runtime) => runtime.id === draft.runtimeId);
  return (
    <div className="cards-form">
      {field("displayName", "ws.approval.name")}
      {props.namesakes.active && <p className="cards-note">{t("ws.approval.duplicateName")}</p>}
      {props.namesakes.archived && (
        <div className="cards-note">
          {phrase("archivedName", { name: draft.displayName.trim() })}
          {props.onRestore && (
            <button type="button" className="ui-button" disabled={busy} onClick={props.onRestore}>
              {phrase("restore")}
            </button>
          )}
          {props.restoreFailed && (
            <p className="cards-alert" role="alert">
              {phrase("archiveFailed")}
            </p>
          )}
        </div>
      )}
      <details className="cards-fold">
        <summary>{t("ws.approval.advanced")}</summary>
        {field("username", "ws.approval.handle")}
      </details>
      {field("title", "ws.approval.role")}
      {field("project", "ws.approval.project", projects)}
      <datalist id={projects}>
        {props.projectOptions.map((option) => (
          <option key={option} value={option} />
        ))}
      </datalist>
      <label className="cards-field">
        <span>{t("ws.approval.runtimeField")}</span>
        <select value={runtimeKnown ? draft.runtimeId : ""} disabled={busy} onChange={(event) => onChange({ ...draft, runtimeId: event.target.value })}>
          {!runtimeKnown && <option value="" disabled />}
          {props.runtimes.map((runtime) => (
            <option key={runtime.id} value={runtime.id}>
              {runtime.label}
            </option>
          ))}
        </select>
      </label>
      <label className="cards-field">
        <span>{t("ws.approval.tier")}</span>
        <select
          value={draft.permissionTier}
          disabled={busy}
          onChange={(event) => onChange({ ...draft, permissionTier: event.target.value as PermissionTier })}
        >
          {props.tiers.map((tier) => (
            <option key={tier} value={tier}>
              {t(TIER_LABELS[tier])}
            </option>
          ))}
        </select>
      </label>
      {!props.writeProtection && <p className="cards-note">{t("ws.permissions.noOsProtection")}</p>}
      <details className="cards-fold">
        <summary>{t("ws.approval.details")}</summary>
        <label className="cards-field">
          <span>{t("ws.approval.instructions")}</span>
          <textarea
            value={draft.instructions}
            maxLength={DRAFT_LIMITS.instructions}
            rows={4}
            disabled={busy}
            onChange={(event) => onChange({ ...draft, instructions: event.target.value })}
          />
        </label>
      </details>
    </div>
  );
}
