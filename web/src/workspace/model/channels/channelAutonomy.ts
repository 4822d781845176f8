// A group's proactive-reply preferences: one write at a time, checked against
// the catalogue revision it was made on; a write whose outcome is open is
// settled by reading the catalogue and the group again.

import type { AutonomyWrite, ChannelHost, ViewContext } from "./channelHost";
import { apply, applyCatalog } from "./channelLoading";
import {
  AUTONOMY_COOLDOWN_MS,
  ChannelRecordError,
  isRefusal,
  isValidAutonomy,
  readCatalog,
  readConversation,
  readScope,
  sameAutonomy,
  type ChannelAutonomy,
  type ChannelCatalog,
  type ChannelEntry,
} from "./channelRecords";
import { sameMembers } from "./channelIds";
import { CHANNEL_ERROR } from "./channelViewState";

export interface AutonomyPatch {
  readonly mode?: unknown;
  readonly mutedAgentIds?: unknown;
  readonly pausedUntil?: unknown;
}

const PATCH_KEYS = new Set(["mode", "mutedAgentIds", "pausedUntil"]);

export async function updateAutonomy(host: ChannelHost, patch: AutonomyPatch, context: ViewContext): Promise<boolean> {
  const { channel, channelId, catalog, scope } = host.view;
  if (context.scope !== scope || context.channelId !== channelId || channelId === null) return false;
  if (!host.supportsAutonomy() || !channel?.channel.autonomy || !catalog) return false;
  const key = host.keyOf(channelId);
  if (host.writesBlocked(channelId) || host.autonomyWrites.has(key)) return false;
  const entry = catalog.channels.find((candidate) => candidate.id === channelId);
  if (!entry?.autonomy || !isValidAutonomy(entry.autonomy, entry.memberIds)) return false;
  const value = patchedAutonomy(entry.autonomy, patch, entry.memberIds);
  if (!value) return false;
  if (sameAutonomy(value, entry.autonomy)) return true;

  const write: AutonomyWrite = { value, state: "saving" };
  host.autonomyWrites.set(key, write);
  host.update({});
  const { epoch, selection } = host;
  const expectedRevision = catalog.revision;
  try {
    const answer = await host.request("workspace.channels.update", {
      channelId,
      name: entry.name,
      memberIds: [...entry.memberIds],
      expectedRevision,
      autonomy: value,
    });
    const receipt = readAutonomyReceipt(answer, host.workspaceId, host.generation, expectedRevision, entry, value);
    host.autonomyWrites.delete(key);
    if (!host.isCurrent(epoch, selection) || host.view.channelId !== channelId) {
      host.update({});
      return false;
    }
    applyCatalog(host, receipt);
    const shown = host.view.channel;
    if (shown) host.update({ channel: { ...shown, channel: receipt.channels.find((c) => c.id === channelId) ?? shown.channel } });
    host.raiseSelection();
    void host.refresh();
    return true;
  } catch (failure) {
    if (isRefusal(failure)) {
      host.autonomyWrites.delete(key);
      host.showFor(key, CHANNEL_ERROR.autonomyFailed);
    } else {
      write.state = "unknown";
      host.showFor(key, CHANNEL_ERROR.autonomyUnknown);
    }
    return false;
  }
}

export async function verifyAutonomy(host: ChannelHost): Promise<void> {
  const channelId = host.view.channelId;
  if (channelId === null) return;
  const key = host.keyOf(channelId);
  const write = host.autonomyWrites.get(key);
  if (write?.state !== "unknown") return;
  write.state = "checking";
  host.update({});
  const { epoch, selection } = host;
  try {
    const [list, snapshot] = await Promise.all([
      host.request("workspace.channels.list", {}),
      host.request("workspace.channels.snapshot", { channelId }),
    ]);
    if (!host.isCurrent(epoch, selection) || host.view.channelId !== channelId) {
      write.state = "unknown";
      host.update({});
      return;
    }
    const catalog = readCatalog(readScope(list, host.workspaceId, host.generation));
    const conversation = readConversation(snapshot, host.workspaceId, host.generation, channelId);
    if (!conversation.channel.autonomy) throw new ChannelRecordError("Autonomy metadata missing");
    host.autonomyWrites.delete(key);
    applyCatalog(host, catalog);
    apply(host, conversation, channelId);
    host.update({ error: host.view.error === CHANNEL_ERROR.autonomyUnknown ? "" : host.view.error });
  } catch {
    write.state = "unknown";
    host.showFor(key, CHANNEL_ERROR.autonomyUnknown);
  }
}

function readAutonomyReceipt(
  answer: unknown,
  workspaceId: string,
  generation: string,
  expectedRevision: number,
  entry: ChannelEntry,
  value: ChannelAutonomy,
): ChannelCatalog {
  try {
    const catalog = readCatalog(readScope(answer, workspaceId, generation));
    const channel = catalog.channels.find((candidate) => candidate.id === entry.id);
    const holds =
      catalog.revision >= expectedRevision &&
      !!channel &&
      channel.name === entry.name &&
      sameMembers(channel.memberIds, entry.memberIds) &&
      !!channel.autonomy &&
      sameAutonomy(channel.autonomy, value);
    if (holds) return catalog;
  } catch {
    // Reported below as one fault.
  }
  throw new ChannelRecordError("Invalid autonomy receipt");
}

// The new preference value, or null when the patch or its result is not allowed.
function patchedAutonomy(current: ChannelAutonomy, patch: AutonomyPatch, memberIds: readonly string[]): ChannelAutonomy | null {
  if (typeof patch !== "object" || patch === null || Array.isArray(patch)) return null;
  if (!Object.keys(patch).every((key) => PATCH_KEYS.has(key))) return null;
  if (patch.mutedAgentIds !== undefined && !Array.isArray(patch.mutedAgentIds)) return null;
  if (patch.mode !== undefined && patch.mode !== "off" && patch.mode !== "mention") return null;
  const next: { -readonly [K in keyof ChannelAutonomy]?: ChannelAutonomy[K] } = {
    schemaVersion: 1,
    mode: (patch.mode as ChannelAutonomy["mode"] | undefined) ?? current.mode,
    mutedAgentIds: [...((patch.mutedAgentIds as string[] | undefined) ?? current.mutedAgentIds)],
    cooldownMs: AUTONOMY_COOLDOWN_MS,
  };
  if ("pausedUntil" in patch) {
    if (typeof patch.pausedUntil === "string") next.pausedUntil = patch.pausedUntil;
    else if (patch.pausedUntil !== null) return null;
  } else if (current.pausedUntil !== undefined) {
    next.pausedUntil = current.pausedUntil;
  }
  if (next.mode === "ambient" || !isValidAutonomy(next, memberIds)) return null;
  return next as ChannelAutonomy;
}
