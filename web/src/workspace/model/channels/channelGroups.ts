// Creating a group and changing its name or members. A creation whose
// outcome is open is saved until the catalogue shows whether the Core made it.

import { sameMembers, unique } from "./channelIds";
import type { ChannelHost } from "./channelHost";
import { applyCatalog, selectAndConfirm } from "./channelLoading";
import { ChannelRecordError, isRefusal, isRevision, readCatalog, readScope, type ChannelCatalog, type ChannelEntry } from "./channelRecords";
import { remember, settleCreation } from "./channelSaved";
import { CHANNEL_ERROR, isActiveState } from "./channelViewState";
import type { SavedCreation } from "./LocalChannelStore";

export async function create(host: ChannelHost, name: string, memberIds: readonly string[]): Promise<string | null> {
  const { catalog, scope } = host.view;
  const trimmed = name.trim();
  if (!catalog || host.view.saving || host.creations.has(scope) || trimmed === "") return null;
  const creation: SavedCreation = {
    id: host.newId(),
    name: trimmed,
    memberIds: unique(memberIds),
    expectedRevision: catalog.revision,
  };
  host.creations.set(scope, creation);
  remember(host, { creation });
  host.savingScope = scope;
  host.update({ error: "" });
  const { epoch, selection } = host;
  try {
    const answer = await host.request("workspace.channels.create", {
      channelId: creation.id,
      name: creation.name,
      memberIds: [...creation.memberIds],
      expectedRevision: creation.expectedRevision,
    });
    const created = readCreationReceipt(answer, host.workspaceId, host.generation, creation);
    settleCreation(host, scope);
    endSaving(host, scope);
    if (scope !== host.view.scope || !host.isCurrent(epoch, selection)) return null;
    applyCatalog(host, created);
    host.update({ creationUnknown: false });
    return await selectAndConfirm(host, creation.id);
  } catch (failure) {
    endSaving(host, scope);
    if (isRefusal(failure)) {
      settleCreation(host, scope);
      if (scope === host.view.scope) host.update({ creationUnknown: false, error: CHANNEL_ERROR.saveFailed });
    } else if (scope === host.view.scope) {
      host.update({ creationUnknown: true, error: CHANNEL_ERROR.createUnknown });
    }
    return null;
  }
}

// Looks for the open creation in the catalogue. Found: it is selected.
// Not found: the Core never made it, so the creation is settled as not
// created and "New group" works again.
export async function verifyCreation(host: ChannelHost): Promise<string | null> {
  const scope = host.view.scope;
  const creation = host.creations.get(scope);
  if (!creation || host.savingScope === scope) return null;
  const epoch = host.epoch;
  try {
    const catalog = readCatalog(readScope(await host.request("workspace.channels.list", {}), host.workspaceId, host.generation));
    if (epoch !== host.epoch || host.creations.get(scope) !== creation) return null;
    applyCatalog(host, catalog);
    settleCreation(host, scope);
    const found = catalog.channels.some((entry) => sameChannel(entry, creation));
    if (!found) {
      host.update({ creationUnknown: false, error: CHANNEL_ERROR.saveFailed });
      return null;
    }
    host.update({ creationUnknown: false, error: "" });
    return await selectAndConfirm(host, creation.id);
  } catch {
    if (epoch === host.epoch) host.update({ error: CHANNEL_ERROR.createUnknown });
    return null;
  }
}

export async function updateMembers(host: ChannelHost, name: string, memberIds: readonly string[]): Promise<boolean> {
  const { catalog, channelId, channel, scope } = host.view;
  const trimmed = name.trim();
  if (!catalog || channelId === null || host.view.saving || trimmed === "") return false;
  if (host.autonomyWrites.has(host.keyOf(channelId)) || isActiveState(channel)) return false;
  host.savingScope = scope;
  host.update({});
  const epoch = host.epoch;
  try {
    const answer = await host.request("workspace.channels.update", {
      channelId,
      name: trimmed,
      memberIds: unique(memberIds),
      expectedRevision: catalog.revision,
    });
    if (epoch !== host.epoch) return false;
    applyCatalog(host, readCatalog(readScope(answer, host.workspaceId, host.generation)));
    host.raiseSelection();
    await host.refresh();
    return host.view.channelId === channelId;
  } catch {
    if (epoch === host.epoch) {
      host.update({ error: CHANNEL_ERROR.saveFailed });
      void host.refresh();
    }
    return false;
  } finally {
    endSaving(host, scope);
  }
}

function endSaving(host: ChannelHost, scope: string): void {
  if (host.savingScope !== scope) return;
  host.savingScope = null;
  host.update({});
}

function sameChannel(entry: ChannelEntry, creation: SavedCreation): boolean {
  return entry.id === creation.id && entry.name === creation.name && Array.isArray(entry.memberIds) && sameMembers(entry.memberIds, creation.memberIds);
}

function readCreationReceipt(answer: unknown, workspaceId: string, generation: string, creation: SavedCreation): ChannelCatalog {
  try {
    readScope(answer, workspaceId, generation);
  } catch {
    throw new ChannelRecordError("Invalid creation scope");
  }
  const catalog = answer as ChannelCatalog;
  const holds = isRevision(catalog.revision) && Array.isArray(catalog.channels) && catalog.channels.some((entry) => sameChannel(entry, creation));
  if (!holds) throw new ChannelRecordError("Invalid creation receipt");
  return readCatalog(answer as never);
}
