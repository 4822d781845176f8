// The management panel of the selected colleague (or the main agent): its
// engine, profile, working folder, schedules and conversation id.

import { useState } from "react";
import { copyText } from "../../../ui/markdown/copyText";
import { AgentProfileSheet, type ProfileSheetIdentity } from "../../../ui/profile/AgentProfileSheet";
import { ColleagueRuntimeAccess } from "../colleagues/runtimeForm/ColleagueRuntimeAccess";
import { ColleagueRuntimeForm } from "../colleagues/runtimeForm/ColleagueRuntimeForm";
import { ExtensionPermissionsPanel } from "../settings/plugins/ExtensionPermissionsPanel";
import type { AgentRecord } from "../../core/workspaceView";
import { agentDisplayName, agentTitle, runtimeLabel } from "../shared/labels";
import { noticeText } from "../../../ui/notice/noticeText";
import type { InspectorSlotProps } from "../shared/slotProps";
import { ScheduleSection } from "./ScheduleSection";
import { useT } from "../../../i18n/TranslationContext";

function identityOf(agent: AgentRecord): Record<string, unknown> {
  const identity = (agent as { identity?: unknown }).identity;
  return typeof identity === "object" && identity !== null ? (identity as Record<string, unknown>) : {};
}

// The saved profile: the fields the sheet edits replace the old ones; an
// emptied field is left out rather than saved blank.
export function profileFromSheet(agent: AgentRecord, edited: ProfileSheetIdentity): Record<string, unknown> {
  const { title: _title, emoji: _emoji, avatar: _avatar, ...kept } = identityOf(agent);
  return {
    ...kept,
    version: 1,
    displayName: edited.displayName,
    ...(edited.title ? { title: edited.title } : {}),
    ...(edited.emoji ? { emoji: edited.emoji } : {}),
    ...(edited.avatar ? { avatar: edited.avatar } : {}),
  };
}

interface ColleagueHome {
  readonly path?: unknown;
  readonly legacyPath?: unknown;
  readonly created?: unknown;
  readonly available?: unknown;
  readonly codexMigrationPending?: unknown;
}

export function ColleaguePanel({ model, view, scope, onClose, openSettings }: InspectorSlotProps) {
  const { t, phrase, locale } = useT();
  const workspace = view.workspace!;
  const agent = workspace.agents.find((entry) => entry.agentId === view.agentId);
  const [sheetOpen, setSheetOpen] = useState(false);
  const [copy, setCopy] = useState<"idle" | "copied" | "failed">("idle");
  if (!agent) return null;
  const name = agentDisplayName(agent) || agent.agentId;
  const main = agent.kind === "main";
  const role = main ? phrase("orchestrator") : agentTitle(agent, locale) || phrase("colleagues");
  const home = (workspace as { colleagueHome?: ColleagueHome }).colleagueHome;
  const sessionId = workspace.conversation.sessionId ?? "";
  // A Core without the runtime form gets the older runtime access.
  const RuntimePart = model.supportsRuntimeForm() ? ColleagueRuntimeForm : ColleagueRuntimeAccess;

  return (
    <section className="inspector" aria-label={t("ws.colleague.manage.ariaManage", { name })}>
      <header className="inspector-head">
        <h2>
          {name} · {phrase("manage")}
        </h2>
        <button type="button" className="inspector-close" aria-label={t("ws.colleague.manage.close")} onClick={onClose}>
          ×
        </button>
      </header>
      <p className="inspector-identity">
        <strong>{name}</strong> <span className="inspector-note">{role}</span>
      </p>

      <RuntimePart
        key={agent.agentId}
        model={model}
        workspace={workspace}
        agent={agent}
        openSettings={openSettings}
      />

      <details className="inspector-section" open>
        <summary>
          {phrase("profile")} · {role}
        </summary>
        <dl className="inspector-facts">
          <dt>{t("ws.colleague.manage.displayName")}</dt>
          <dd>{name}</dd>
          <dt>{t("ws.colleague.manage.role")}</dt>
          <dd>{main ? role : agentTitle(agent, locale) || "—"}</dd>
          <dt>{t("ws.colleague.manage.runtime")}</dt>
          <dd>{runtimeLabel(agent) || "—"}</dd>
        </dl>
        <button type="button" className="ui-button" disabled={view.loading} onClick={() => setSheetOpen(true)}>
          {t("ws.colleague.manage.editProfile")}
        </button>
      </details>

      {!main && home && (
        <div className="inspector-section">
          <p className="inspector-note">
            {phrase("workingFolder")}: {String(home.path ?? "")}
          </p>
          {typeof home.legacyPath === "string" && (
            <p className="inspector-note">
              {phrase("relatedFolder")}: {home.legacyPath}
            </p>
          )}
          {home.created === true && home.available === false && <p className="inspector-note">{phrase("folderUnavailable")}</p>}
          {home.created !== true && <p className="inspector-note">{phrase("folderLazy")}</p>}
          {home.codexMigrationPending === true && <p className="inspector-note">{phrase("codexFolderPending")}</p>}
          <p className="inspector-note">{phrase("privateMemory")}</p>
        </div>
      )}

      {!main && <ScheduleSection key={`${scope}|${agent.agentId}`} model={model} agentId={agent.agentId} name={name} scope={scope} />}

      <details className="inspector-section">
        <summary>{phrase("advanced")}</summary>
        <button
          type="button"
          className="ui-button"
          disabled={sessionId === ""}
          onClick={() => void copyText(sessionId).then((copied) => setCopy(copied ? "copied" : "failed"))}
        >
          {copy === "copied" ? phrase("copied") : copy === "failed" ? phrase("copyFailed") : phrase("copyId")}
        </button>
        {copy === "failed" && <p className="inspector-note inspector-id">{sessionId}</p>}
        {!main && agent.agentEpoch !== undefined && model.supportsExtensions() && (
          <ExtensionPermissionsPanel
            model={model}
            workspaceId={workspace.workspaceId}
            generation={workspace.resourceGeneration}
            agent={{ agentId: agent.agentId, agentEpoch: agent.agentEpoch }}
          />
        )}
      </details>

      {sheetOpen && (
        <AgentProfileSheet
          agentRef={agent.agentId}
          systemRole={main ? "root_orchestrator" : undefined}
          identity={identityOf(agent)}
          onClose={() => setSheetOpen(false)}
          onSave={async (edited) => {
            try {
              await model.updateAgentPersona(agent, profileFromSheet(agent, edited));
            } catch (failure) {
              throw new Error(failure instanceof Error ? noticeText(failure.message, t, locale) : phrase("changeFailed"));
            }
          }}
        />
      )}
    </section>
  );
}
