// Mention suggestions in the group composer: an at sign that starts a word,
// at the end of the draft, followed by the start of a colleague's name.

const TRAILING_MENTION = /(^|[^\p{L}\p{N}_.])@([^\s@]{0,40})$/u;
export const MAX_MENTION_SUGGESTIONS = 8;

export interface MentionMember {
  readonly agentId: string;
  readonly displayName: string;
}

// The typed part of the name (lower-cased), or null when the draft does not
// end in a mention.
export function mentionQuery(draft: string): string | null {
  const match = TRAILING_MENTION.exec(draft);
  return match ? match[2]!.toLowerCase() : null;
}

export function mentionSuggestions<T extends MentionMember>(query: string, members: readonly T[]): T[] {
  return members.filter((member) => member.displayName.toLowerCase().includes(query)).slice(0, MAX_MENTION_SUGGESTIONS);
}

export function applyMention(draft: string, displayName: string): string {
  const match = TRAILING_MENTION.exec(draft);
  if (!match) return draft;
  const at = draft.length - match[2]!.length - 1;
  return `${draft.slice(0, at)}@${displayName} `;
}

// The Core addresses a colleague by id ("@ag_…"); a person reads its name.
const ID_MENTION = /@(ag_[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12})/g;

export function namedMentions(text: string, nameOf: (agentId: string) => string | undefined): string {
  return text.replace(ID_MENTION, (whole, agentId: string) => {
    const name = nameOf(agentId);
    return name ? `@${name}` : whole;
  });
}

interface TextPart {
  readonly type?: unknown;
  readonly text?: unknown;
}

/** A user's message with every colleague id it mentions shown as the colleague's name. */
export function withNamedMentions<T extends { readonly role: string; readonly content?: unknown }>(message: T, nameOf: (agentId: string) => string | undefined): T {
  if (message.role !== "user") return message;
  const { content } = message;
  if (typeof content === "string") return { ...message, content: namedMentions(content, nameOf) };
  if (!Array.isArray(content)) return message;
  const parts = content.map((part: TextPart) =>
    part && part.type === "text" && typeof part.text === "string" ? { ...part, text: namedMentions(part.text, nameOf) } : part,
  );
  return { ...message, content: parts };
}
