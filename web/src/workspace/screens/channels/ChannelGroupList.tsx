// The groups of the Workspace in the sidebar, and the way to start a new one.

import { useMemo, useState } from "react";
import type { Translate } from "../../../i18n/translator";
import { useChannelView } from "../../model/channels/useChannelView";
import type { WorkspaceModelView } from "../../model/modelView";
import type { WorkspaceModel } from "../../model/WorkspaceModel";
import { ChannelDialog } from "./ChannelDialog";
import { channelColleagues } from "./colleagues";
import { useBoundChannels } from "./useBoundChannels";
import "./channels.css";

export interface ChannelGroupListProps {
  readonly model: WorkspaceModel;
  readonly view: WorkspaceModelView;
  readonly t: Translate;
  readonly disconnected: boolean;
  readonly route: { readonly section: string; readonly channelId?: string };
}

const routeTo = (channelId: string) => {
  window.location.hash = `#channels/${channelId}`;
};

export function ChannelGroupList({ model, view, t, disconnected, route }: ChannelGroupListProps) {
  const channels = useBoundChannels(model, view.workspace);
  const channelView = useChannelView(channels);
  const [creating, setCreating] = useState(false);
  const colleagues = useMemo(
    () => channelColleagues(view.workspace?.agents ?? []).filter((colleague) => colleague.kind === "colleague"),
    [view.workspace?.agents],
  );
  if (!channelView.supported) return null;
  const groups = channelView.catalog?.channels ?? [];
  return (
    <section className="channel-groups" aria-label={t("ws.channels.local")}>
      <div className="channel-groups-head">
        <span className="channel-hint">{t("ws.channels.local")}</span>
        <button type="button" className="channel-button" disabled={disconnected || !channelView.catalog} onClick={() => setCreating(true)}>
          {t("ws.channels.new")}
        </button>
      </div>
      {channelView.catalog && groups.length === 0 && <p className="channel-hint">{t("ws.channels.empty.body")}</p>}
      <ul>
        {groups.map((group) => (
          <li key={group.id}>
            <a
              className="channel-group-link"
              href={`#channels/${group.id}`}
              aria-current={route.section === "channel" && route.channelId === group.id ? "page" : undefined}
            >
              {group.name}
            </a>
          </li>
        ))}
      </ul>
      {creating && (
        <ChannelDialog
          mode="create"
          view={channelView}
          model={channels}
          colleagues={colleagues}
          t={t}
          onClose={() => setCreating(false)}
          onCreated={(channelId) => {
            setCreating(false);
            routeTo(channelId);
          }}
        />
      )}
    </section>
  );
}
