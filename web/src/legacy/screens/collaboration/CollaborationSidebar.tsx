// The overlay's sidebar: the Workspace choice, the channels and the way back.

import { ProductMark } from "../../../ui/ProductMark/ProductMark";
import { canAdminister, isReady, workspaceName, type CollaborationParts } from "./collaborationView";

export interface CollaborationSidebarProps extends CollaborationParts {
  readonly createOpen: boolean;
  readonly onToggleCreate: () => void;
  readonly onChooseWorkspace: (workspaceId: string) => void;
  readonly onLeave: () => void;
}

export function CollaborationSidebar({ view, model, texts, createOpen, onToggleCreate, onChooseWorkspace, onLeave }: CollaborationSidebarProps) {
  const listed = view.directory?.workspaces ?? [];
  const selectedOutside = view.workspaceId !== null && !listed.some((entry) => entry.workspaceId === view.workspaceId);
  const channels = view.bootstrap?.channels ?? [];
  return (
    <aside className="collab-side">
      <div className="collab-brand">
        <ProductMark size={24} />
        <strong>Tavo</strong>
        <span>{texts.workspace}</span>
      </div>
      <label className="collab-field">
        <span>{texts.workspace}</span>
        <select
          value={view.workspaceId ?? ""}
          disabled={view.directoryBusy || listed.length === 0}
          onChange={(event) => event.target.value && onChooseWorkspace(event.target.value)}
        >
          <option value="">{view.directoryBusy ? texts.loading : texts.chooseWorkspace}</option>
          {selectedOutside ? (
            <option value={view.workspaceId!}>
              {workspaceName(view, view.workspaceId!)}
              {texts.notInPage}
            </option>
          ) : null}
          {listed.map((entry) => (
            <option key={entry.workspaceId} value={entry.workspaceId}>
              {workspaceName(view, entry.workspaceId)}
            </option>
          ))}
        </select>
      </label>
      <div className="collab-row">
        <button type="button" className="ui-button" disabled={view.directoryBusy} onClick={() => void model.loadDirectory()}>
          {texts.reload}
        </button>
        {view.directory?.nextCursor ? (
          <button type="button" className="ui-button" disabled={view.directoryBusy} onClick={() => void model.loadDirectory(true)}>
            {texts.moreWorkspaces}
          </button>
        ) : null}
      </div>
      <div className="collab-channels-head">
        <span>{texts.channels}</span>
        {canAdminister(view) ? (
          <button type="button" className="collab-icon-button" aria-label={texts.addChannel} aria-pressed={createOpen} onClick={onToggleCreate}>
            ＋
          </button>
        ) : null}
      </div>
      <nav className="collab-channels" aria-label={texts.channels}>
        {channels.map((channel) => (
          <button
            key={channel.id}
            type="button"
            className="collab-channel"
            aria-current={channel.id === view.channelId ? "page" : undefined}
            onClick={() => model.selectChannel(channel.id)}
          >
            # {channel.displayName}
          </button>
        ))}
        {isReady(view) && channels.length === 0 ? <p className="collab-muted">{texts.noChannels}</p> : null}
      </nav>
      <p className="collab-muted collab-side-note">{texts.localStillRunning}</p>
      <button type="button" className="ui-button collab-leave" onClick={onLeave}>
        {"← "}
        {texts.backToLocal}
      </button>
    </aside>
  );
}
