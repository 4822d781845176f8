// The group section of the main screen: binds the Workspace's channel model,
// follows the route's group, keeps it fresh, and places the thread, the
// composer and the group dialog.

import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { isActiveState } from "../../model/channels/channelViewState";
import { useChannelView } from "../../model/channels/useChannelView";
import type { WorkspaceModelView } from "../../model/modelView";
import type { WorkspaceModel } from "../../model/WorkspaceModel";
import { ChannelAutonomySection } from "./ChannelAutonomySection";
import { ChannelComposer } from "./ChannelComposer";
import { ChannelDialog, type ChannelDialogMode } from "./ChannelDialog";
import { ChannelThreadView } from "./ChannelThreadView";
import { channelColleagues } from "./colleagues";
import { channelCardRenderers } from "./channelCards";
import { plainRenderers, type ChannelRenderers } from "./renderers";
import { transcriptRenderer } from "./transcriptRenderer";
import { useBoundChannels } from "./useBoundChannels";
import "./channels.css";
import { useT } from "../../../i18n/TranslationContext";

export interface ChannelSectionProps {
  readonly model: WorkspaceModel;
  readonly view: WorkspaceModelView;
  readonly disconnected: boolean;
  readonly route: { readonly section: string; readonly channelId?: string };
  readonly openSettings?: (page?: "connections") => void;
  readonly openChannel?: (channelId: string) => void;
  readonly renderers?: ChannelRenderers;
}

const REFRESH_WHILE_RUNNING_MS = 1000;

const routeTo = (channelId: string) => {
  window.location.hash = `#channels/${channelId}`;
};

export function ChannelSection({ model, view, disconnected, route, openSettings, openChannel = routeTo, renderers }: ChannelSectionProps) {
  const { t } = useT();
  const channels = useBoundChannels(model, view.workspace);
  const channelView = useChannelView(channels);
  const [dialog, setDialog] = useState<ChannelDialogMode | null>(null);
  const composerFocus = useRef<{ focus(): void } | null>(null);
  const shownRenderers = useMemo(
    () => renderers ?? { ...plainRenderers(t), ...channelCardRenderers(), transcript: transcriptRenderer(model) },
    [renderers, model, t],
  );
  const workspace = view.workspace;
  const colleagues = useMemo(() => channelColleagues(workspace?.agents ?? []), [workspace?.agents]);
  const groupColleagues = useMemo(() => colleagues.filter((colleague) => colleague.kind === "colleague"), [colleagues]);

  // Leaving the group section forgets the selection.
  useEffect(() => () => channels.clearSelection(), [channels]);

  const wanted = route.channelId ?? null;
  const listed = channelView.catalog?.channels.some((entry) => entry.id === wanted) ?? false;
  useEffect(() => {
    if (wanted !== null && listed && channels.getSnapshot().channelId !== wanted) void channels.select(wanted);
  }, [channels, wanted, listed]);

  const running = isActiveState(channelView.channel);
  useEffect(() => {
    if (!running) return;
    const timer = setInterval(() => void channels.refresh(), REFRESH_WHILE_RUNNING_MS);
    return () => clearInterval(timer);
  }, [channels, running]);

  const retry = useCallback(() => {
    if (wanted !== null) void channels.select(wanted);
    else void channels.refresh();
  }, [channels, wanted]);
  const focusComposer = useCallback(() => composerFocus.current?.focus(), []);
  const configure = useCallback(() => openSettings?.("connections"), [openSettings]);

  if (!channelView.supported) {
    return <p className="channel-notice">{t("ws.channels.engineRequired")}</p>;
  }

  const shown = channelView.channel?.channel;
  const entry = channelView.catalog?.channels.find((candidate) => candidate.id === wanted);
  const memberCount = (shown ?? entry)?.memberIds.length ?? 0;
  const hasConnection = (workspace?.connections?.connections.length ?? 0) > 0;
  const dialogColleagues =
    dialog === "members"
      ? groupColleagues.filter((colleague) => colleague.state === "active" || shown?.memberIds.includes(colleague.agentId))
      : groupColleagues;

  return (
    <div className="channel-section">
      <div className="channel-toolbar">
        <div className="channel-toolbar-title">
          <h2>{(shown ?? entry)?.name ?? t("ws.channels.local")}</h2>
          <span className="channel-hint">
            {memberCount === 1 ? t("ws.channels.memberOne") : t("ws.channels.memberCount", { n: memberCount })}
          </span>
        </div>
        <button type="button" className="channel-button" disabled={!shown} onClick={() => setDialog("members")}>
          {t("ws.channels.members")}
        </button>
        <button type="button" className="channel-button" onClick={() => setDialog("invite")}>
          {t("ws.channels.invite")}
        </button>
        <button type="button" className="channel-button channel-button-primary" disabled={!channelView.catalog} onClick={() => setDialog("create")}>
          {t("ws.channels.new")}
        </button>
      </div>
      <ChannelAutonomySection view={channelView} model={channels} colleagues={colleagues} disabled={disconnected} />
      <ChannelThreadView
        view={channelView}
        model={channels}
        colleagues={colleagues}
        onRetry={retry}
        renderers={shownRenderers}
        onRepair={configure}
        focusComposer={focusComposer}
        disabled={disconnected}
      />
      <div className="channel-footer">
        <ChannelComposer
          view={channelView}
          model={channels}
          colleagues={colleagues}
          disconnected={disconnected}
          hasConnection={hasConnection}
          onConfigure={configure}
          focusRef={composerFocus}
        />
      </div>
      {dialog && (
        <ChannelDialog
          key={`${dialog}:${channelView.channelId ?? ""}`}
          mode={dialog}
          view={channelView}
          model={channels}
          colleagues={dialogColleagues}
          onClose={() => setDialog(null)}
          onCreated={(channelId) => {
            setDialog(null);
            openChannel(channelId);
          }}
        />
      )}
    </div>
  );
}
