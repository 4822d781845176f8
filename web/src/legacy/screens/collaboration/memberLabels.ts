// How a member is named in the overlay: its display name, told apart from
// namesakes by the end of its principal id, or by the whole id when even
// that is shared.

import type { CollaborationMember } from "../../model/collaboration/collaborationState";

export const normalizeLabel = (text: string) => text.normalize("NFKC").trim().toLowerCase();
const tail = (principalId: string) => principalId.slice(-8);

export function collaborationMemberLabels(members: readonly CollaborationMember[]): Map<string, string> {
  const byName = new Map<string, CollaborationMember[]>();
  for (const member of members) {
    const name = normalizeLabel(member.displayName);
    byName.set(name, [...(byName.get(name) ?? []), member]);
  }
  const labels = new Map<string, string>();
  for (const member of members) {
    const namesakes = byName.get(normalizeLabel(member.displayName))!;
    if (namesakes.length < 2) {
      labels.set(member.principalId, member.displayName);
      continue;
    }
    const sameTail = namesakes.filter((other) => tail(other.principalId) === tail(member.principalId)).length > 1;
    labels.set(member.principalId, `${member.displayName} · ${sameTail ? member.principalId : tail(member.principalId)}`);
  }
  return labels;
}

/** The label of any principal: a roster member's label, else "Member" and the end of its id. */
export function principalLabel(labels: ReadonlyMap<string, string>, principalId: string, memberWord: string): string {
  return labels.get(principalId) ?? `${memberWord} ${tail(principalId)}`;
}
