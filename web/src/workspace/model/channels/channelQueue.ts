// The reply queue of a busy group: resuming or clearing it, one action at a
// time; an action whose outcome is open is settled by reading the group.

import type { ChannelHost, QueueAction } from "./channelHost";
import { apply } from "./channelLoading";
import { ChannelRecordError, isRefusal, readConversation, type ChannelConversation } from "./channelRecords";
import { CHANNEL_ERROR, isActiveState } from "./channelViewState";

export async function queueAction(host: ChannelHost, action: "resume" | "clear"): Promise<void> {
  const { channel, channelId } = host.view;
  if (!channel || channelId === null || !host.canQueue(channel) || (channel.pendingCount ?? 0) <= 0) return;
  const key = host.keyOf(channelId);
  if (host.writesBlocked(channelId)) return;
  if (action === "resume" && (channel.queueNeedsResume !== true || isActiveState(channel))) return;
  const entry: QueueAction = { action, state: "sending" };
  host.queueActions.set(key, entry);
  host.update({});
  const { epoch, selection } = host;
  try {
    const answer = await host.request(action === "resume" ? "workspace.channels.resumeQueue" : "workspace.channels.clearQueue", { channelId });
    let conversation: ChannelConversation;
    try {
      conversation = readConversation(answer, host.workspaceId, host.generation, channelId);
    } catch {
      throw new ChannelRecordError("Invalid queue action receipt");
    }
    host.queueActions.delete(key);
    if (host.isCurrent(epoch, selection)) apply(host, conversation, channelId);
    else host.update({});
  } catch (failure) {
    if (isRefusal(failure)) {
      host.queueActions.delete(key);
      host.showFor(key, CHANNEL_ERROR.queueFailed);
    } else {
      entry.state = "unknown";
      host.showFor(key, CHANNEL_ERROR.queueUnknown);
    }
  }
}

export async function verifyQueue(host: ChannelHost): Promise<void> {
  const channelId = host.view.channelId;
  if (channelId === null) return;
  const key = host.keyOf(channelId);
  const action = host.queueActions.get(key);
  if (action?.state !== "unknown") return;
  const { epoch, selection } = host;
  try {
    const answer = await host.request("workspace.channels.snapshot", { channelId });
    if (!host.isCurrent(epoch, selection)) return;
    const conversation = readConversation(answer, host.workspaceId, host.generation, channelId);
    host.queueActions.delete(key);
    apply(host, conversation, channelId);
    if (host.view.error === CHANNEL_ERROR.queueUnknown) host.update({ error: "" });
  } catch {
    host.showFor(key, CHANNEL_ERROR.queueUnknown);
  }
}
