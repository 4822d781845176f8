// The group composer in the main screen's footer, under the scroll area, so
// the thread keeps the whole area and nothing scrolls over the text box.

import { useMemo } from "react";
import { useChannelView } from "../../model/channels/useChannelView";
import type { ChannelComposerSlotProps } from "../shared/slotProps";
import { ChannelComposer } from "./ChannelComposer";
import { channelColleagues } from "./colleagues";
import { useBoundChannels } from "./useBoundChannels";
import "./channels.css";

export function ChannelComposerSlot({ model, view, disconnected, focusRef, openSettings }: ChannelComposerSlotProps) {
  const channels = useBoundChannels(model, view.workspace);
  const channelView = useChannelView(channels);
  const workspace = view.workspace;
  const colleagues = useMemo(() => channelColleagues(workspace?.agents ?? []), [workspace?.agents]);
  const hasConnection = (workspace?.connections?.connections.length ?? 0) > 0;
  return (
    <ChannelComposer
      view={channelView}
      model={channels}
      colleagues={colleagues}
      disconnected={disconnected}
      hasConnection={hasConnection}
      onConfigure={() => openSettings("connections")}
      focusRef={focusRef}
    />
  );
}
