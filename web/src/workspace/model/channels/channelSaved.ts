// The interface state a channel model keeps across page loads, per Workspace
// and generation: the chosen group, the chosen responders, the sends and the
// creation whose outcome is still open.

import type { ChannelHost, OpenSend } from "./channelHost";
import { emptySavedState, type SavedChannelState } from "./LocalChannelStore";

export function restore(host: ChannelHost, scope: string): void {
  let state: SavedChannelState;
  try {
    state = host.store?.load(host.workspaceId, host.generation) ?? emptySavedState();
  } catch {
    state = emptySavedState();
  }
  host.saved.set(scope, state);
  for (const [channelId, list] of Object.entries(state.recipients)) {
    const key = host.keyOf(channelId);
    host.recipients.set(key, list ?? []);
    if (list === null) host.allRecipients.add(key);
  }
  for (const [channelId, entry] of Object.entries(state.pending)) {
    const key = host.keyOf(channelId);
    if (host.pending.has(key)) continue;
    host.pending.set(key, {
      scope,
      body: "",
      requestId: entry.requestId,
      recipientIds: entry.recipientIds,
      state: "unknown",
      preserveDraft: false,
      isAnswer: false,
      fromDraft: true,
    });
  }
  if (state.creation) host.creations.set(scope, state.creation);
}

export function remember(host: ChannelHost, change: Partial<SavedChannelState>): void {
  rememberIn(host, host.view.scope, change);
}

export function rememberIn(host: ChannelHost, scope: string, change: Partial<SavedChannelState>): void {
  const current = host.saved.get(scope);
  if (!current) return;
  const next = { ...current, ...change };
  host.saved.set(scope, next);
  const [workspaceId, generation] = JSON.parse(scope) as [string, string];
  host.store?.save(workspaceId, generation, next);
}

export function rememberRecipients(host: ChannelHost, channelId: string, list: readonly string[] | null): void {
  const current = host.saved.get(host.view.scope);
  if (!current) return;
  const previous = current.recipients[channelId];
  if (previous !== undefined && (previous === null ? list === null : list !== null && sameOrder(previous, list))) return;
  remember(host, { recipients: { ...current.recipients, [channelId]: list === null ? null : [...list] } });
}

export function rememberPending(host: ChannelHost, scope: string, channelId: string, open: OpenSend | null): void {
  const current = host.saved.get(scope);
  if (!current) return;
  const pending = { ...current.pending };
  if (open) pending[channelId] = { requestId: open.requestId, recipientIds: [...open.recipientIds] };
  else delete pending[channelId];
  rememberIn(host, scope, { pending });
}

export function settleCreation(host: ChannelHost, scope: string): void {
  host.creations.delete(scope);
  rememberIn(host, scope, { creation: null });
}

function sameOrder(a: readonly string[], b: readonly string[]): boolean {
  return a.length === b.length && a.every((id, index) => id === b[index]);
}
