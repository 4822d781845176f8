// Binding a channel model to a Workspace, reading its catalogue and the shown
// group, and applying what the Core answers. An answer for an older binding
// or selection is dropped; an older revision never replaces a newer one.

import { CHANNEL_ERROR, INITIAL_CHANNEL_VIEW } from "./channelViewState";
import { scopeText } from "./channelIds";
import type { ChannelHost, RunningRefresh } from "./channelHost";
import { readCatalog, readConversation, readScope, type ChannelCatalog } from "./channelRecords";
import { remember, rememberRecipients, restore } from "./channelSaved";

export function bind(host: ChannelHost, workspaceId: string, generation: string): void {
  const scope = scopeText(workspaceId, generation);
  if (scope === host.view.scope) return;
  host.epoch += 1;
  host.selection += 1;
  host.refreshing = null;
  host.workspaceId = workspaceId;
  host.generation = generation;
  const supported = host.workspace.supportsLocalChannels();
  const usable = workspaceId !== "" && generation !== "" && supported;
  if (usable && !host.saved.has(scope)) restore(host, scope);
  host.update({ ...INITIAL_CHANNEL_VIEW, scope, supported, creationUnknown: host.creations.has(scope) });
  if (usable) void loadCatalog(host);
}

export function refresh(host: ChannelHost): Promise<void> {
  if (!host.view.supported || host.workspaceId === "" || host.generation === "") return Promise.resolve();
  if (host.refreshing) {
    host.refreshing.dirty = true;
    return host.refreshing.promise;
  }
  const run: RunningRefresh = { dirty: false, promise: Promise.resolve() };
  host.refreshing = run;
  run.promise = (async () => {
    try {
      do {
        run.dirty = false;
        const { epoch, selection } = host;
        const channelId = host.view.channelId;
        await loadCatalog(host);
        if (channelId !== null && host.isCurrent(epoch, selection)) {
          try {
            const answer = await host.request("workspace.channels.snapshot", { channelId });
            if (host.isCurrent(epoch, selection)) apply(host, answer, channelId);
          } catch {
            if (host.isCurrent(epoch, selection)) host.update({ error: CHANNEL_ERROR.loadFailed });
          }
        }
        if (!host.isCurrent(epoch, selection)) break;
      } while (run.dirty);
    } finally {
      if (host.refreshing === run) host.refreshing = null;
    }
  })();
  return run.promise;
}

export async function select(host: ChannelHost, channelId: string): Promise<void> {
  if (!host.view.catalog?.channels.some((entry) => entry.id === channelId)) return;
  const epoch = host.epoch;
  const selection = host.raiseSelection();
  const key = host.keyOf(channelId);
  host.update({
    channelId,
    channel: null,
    loading: true,
    draft: host.drafts.get(key) ?? "",
    recipientIds: host.recipients.get(key) ?? [],
    historyAnchor: host.historyAnchors.get(key) ?? null,
    error: "",
  });
  try {
    const answer = await host.request("workspace.channels.select", { channelId });
    if (!host.isCurrent(epoch, selection)) return;
    apply(host, answer, channelId);
    remember(host, { selectedChannelId: channelId });
    if (host.pending.get(key)?.state === "unknown") await host.verifyPending();
  } catch {
    if (host.isCurrent(epoch, selection)) host.update({ loading: false, error: CHANNEL_ERROR.loadFailed });
  }
}

export function clearSelection(host: ChannelHost): void {
  host.raiseSelection();
  remember(host, { selectedChannelId: null });
  host.update({
    channelId: null,
    channel: null,
    loading: false,
    draft: "",
    recipientIds: [],
    error: "",
    historyAnchor: null,
  });
}

export async function refreshIfShown(host: ChannelHost, channelId: string): Promise<void> {
  if (host.view.channelId === channelId) await host.refresh();
}

export async function selectAndConfirm(host: ChannelHost, channelId: string): Promise<string | null> {
  await host.select(channelId);
  return host.view.channelId === channelId && host.view.channel !== null ? channelId : null;
}

export async function loadCatalog(host: ChannelHost): Promise<void> {
  const epoch = host.epoch;
  try {
    const answer = await host.request("workspace.channels.list", {});
    if (epoch !== host.epoch) return;
    applyCatalog(host, readCatalog(readScope(answer, host.workspaceId, host.generation)));
  } catch {
    if (epoch === host.epoch) host.update({ error: CHANNEL_ERROR.loadFailed });
  }
}

export function applyCatalog(host: ChannelHost, catalog: ChannelCatalog): void {
  const shown = host.view.catalog;
  if (shown && catalog.revision < shown.revision) return;
  host.update({ catalog, error: host.view.error === CHANNEL_ERROR.loadFailed ? "" : host.view.error });
}

export function apply(host: ChannelHost, answer: unknown, channelId: string): void {
  const conversation = readConversation(answer, host.workspaceId, host.generation, channelId);
  const shown = host.view.channel;
  if (host.view.channelId === channelId && shown && conversation.revision < shown.revision) return;
  const key = host.keyOf(channelId);

  const mine = host.queued.get(key);
  if (mine) {
    const index = conversation.turns.filter((turn) => turn.state === "queued").findIndex((turn) => turn.id === mine.requestId);
    if (index >= 0) host.queued.set(key, { requestId: mine.requestId, position: index + 1 });
    else host.queued.delete(key);
  }

  const members = conversation.channel.memberIds;
  if (!host.recipients.has(key)) host.allRecipients.add(key);
  const all = host.allRecipients.has(key);
  const responders = all ? [...members] : (host.recipients.get(key) ?? []).filter((id) => members.includes(id));
  host.recipients.set(key, responders);
  rememberRecipients(host, channelId, all ? null : responders);

  const open = host.pending.get(key);
  let error = host.view.error;
  if (open?.state === "unknown") error = CHANNEL_ERROR.sendUnknown;
  else if (error === CHANNEL_ERROR.loadFailed) error = "";
  host.update({
    channel: conversation,
    loading: false,
    draft: host.drafts.get(key) ?? "",
    recipientIds: responders,
    error,
  });
}
