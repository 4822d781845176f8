// One bound mailbox: its state, checks and, for administrators and its
// owner, the commands that set it up here, enable or pause, sync and unbind.

import type { MailConnection } from "../../model/connections/mailbox";
import { useStore } from "../conversation/useStore";
import { SettingsBadge } from "../settings/SettingsLayout";
import type { MailboxProps } from "./MailboxSettings";

const checkMark = (value: unknown) => (value === true || value === "ok" ? "✓" : value === false || value === "failed" ? "✗" : "…");

export function MailConnectionRow({ connection, store, texts, onSetUp }: MailboxProps & { readonly connection: MailConnection; readonly onSetUp: () => void }) {
  const state = useStore(store);
  const ready = state.runtime?.ready === true;
  const badge = connection.paused ? <SettingsBadge>{texts.paused}</SettingsBadge> : connection.phase === "connected" ? <SettingsBadge tone="success">{texts.synced}</SettingsBadge> : <SettingsBadge tone="warning">{texts.waiting}</SettingsBadge>;
  const bot = state.agents.find((agent) => agent.id === connection.mainBotId)?.name ?? (state.me?.id === connection.mainBotId ? state.me.name : connection.mainBotId);
  const project = state.projects.find((entry) => entry.id === connection.projectId)?.name ?? connection.projectId;
  const manages = state.admin || connection.ownerMemberId === state.memberId;
  const locked = state.busy || state.offline;
  const command = (operation: string) => void store.mail(operation, { id: connection.id, expectedRevision: connection.revision }, null);
  const sync = connection.lastSyncAt === null ? texts.noSync : new Date(connection.lastSyncAt).toLocaleString();
  const checks = connection.checks;
  return (
    <li className="settings-item" data-mailbox={connection.mailbox}>
      <div className="settings-item-text">
        <strong>{connection.mailbox}</strong> {badge}
        <p className="settings-description">{[bot, project, connection.receiverMode === "server" ? texts.serverReceiver : texts.tavoReceiver, `${texts.pending} ${connection.pendingCount}`].join(" · ")}</p>
        <p className="settings-description">{connection.error ? `${sync} · ${connection.error}` : sync}</p>
        {checks ? (
          <p className="settings-description">
            {`${texts.checkList} ${checkMark(checks.list)} · ${texts.checkBody} ${checks.body === "empty-inbox" ? texts.emptyInbox : checkMark(checks.body)} · ${texts.checkSmtp} ${checkMark(checks.sending)}`}
          </p>
        ) : null}
        {connection.needsRebind ? <p role="alert">{texts.rebind}</p> : null}
      </div>
      {manages ? (
        <div className="settings-item-control settings-tags">
          <button type="button" className="ui-button" onClick={onSetUp}>
            {texts.setUp}
          </button>
          <button type="button" className="ui-button" disabled={locked || connection.needsRebind || (connection.paused && connection.local && !ready)} onClick={() => command(connection.paused ? "start" : "pause")}>
            {connection.paused ? texts.enable : texts.pause}
          </button>
          {connection.local && ready && !connection.paused && !connection.needsRebind ? (
            <button type="button" className="ui-button" disabled={locked} onClick={() => command("sync")}>
              {texts.sync}
            </button>
          ) : null}
          <button type="button" className="ui-button" disabled={state.busy} onClick={() => command("remove")}>
            {texts.unbind}
          </button>
        </div>
      ) : null}
    </li>
  );
}
