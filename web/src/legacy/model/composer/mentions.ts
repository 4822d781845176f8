// Completion in the composer: skill names after a leading "/", project
// files after an "@". File lookups wait for typing to pause.

import { Store } from "../../../lib/store";

export const MENTION_LIMIT = 8;
export const FILE_LOOKUP_DELAY_MS = 120;

const SKILL_QUERY = /^\/([A-Za-z0-9_-]{0,40})$/;
const FILE_QUERY = /(^|[\s(])@([A-Za-z0-9_./-]{0,60})$/;

export type MentionMode = "skill" | "file";

export type MentionQuery =
  | { readonly mode: "skill"; readonly prefix: string }
  | { readonly mode: "file"; readonly fragment: string; readonly start: number };

/** What the text asks to complete at the caret; `start` is where the "@" stands. */
export function mentionQuery(text: string, caret: number): MentionQuery | null {
  const skill = SKILL_QUERY.exec(text);
  if (skill) return { mode: "skill", prefix: skill[1]!.toLowerCase() };
  const before = text.slice(0, caret);
  const file = FILE_QUERY.exec(before);
  if (file) return { mode: "file", fragment: file[2]!, start: before.length - file[2]!.length - 1 };
  return null;
}

export interface MentionItem {
  readonly v: string;
  readonly hint?: string;
}

export function skillItems(skills: readonly { id: string; description: string }[], prefix: string): MentionItem[] {
  return skills
    .filter((skill) => skill.id.toLowerCase().startsWith(prefix))
    .slice(0, MENTION_LIMIT)
    .map((skill) => ({ v: skill.id, ...(skill.description ? { hint: skill.description } : {}) }));
}

/** The text with the completion put in, and where the caret goes after it. */
export function insertMention(text: string, caret: number, mode: MentionMode, value: string): { text: string; caret: number } {
  if (mode === "skill") {
    const next = `/${value} `;
    return { text: next, caret: next.length };
  }
  const query = mentionQuery(text, caret);
  const start = query?.mode === "file" ? query.start : caret;
  const inserted = `@${value} `;
  return { text: text.slice(0, start) + inserted + text.slice(caret), caret: start + inserted.length };
}

export interface MentionState {
  readonly open: boolean;
  readonly items: readonly MentionItem[];
  readonly sel: number;
  readonly mode: MentionMode;
}

const CLOSED: MentionState = { open: false, items: [], sel: 0, mode: "skill" };

export interface MentionSources {
  // Null: no conversation is selected.
  sessionId(): string | null;
  skills(): Promise<readonly { id: string; description: string }[]>;
  searchFiles(query: string, sessionId: string): Promise<readonly string[]>;
}

export class MentionList extends Store<MentionState> {
  private pending: ReturnType<typeof setTimeout> | null = null;
  private generation = 0;

  constructor(private readonly sources: MentionSources) {
    super(CLOSED);
  }

  update(text: string, caret: number): void {
    this.generation += 1;
    const generation = this.generation;
    this.cancelLookup();
    const query = mentionQuery(text, caret);
    const sessionId = this.sources.sessionId();
    if (!query || !sessionId) return this.close();
    if (query.mode === "skill") {
      void this.sources.skills().then(
        (skills) => this.show(generation, "skill", skillItems(skills, query.prefix)),
        () => this.show(generation, "skill", []),
      );
      return;
    }
    this.pending = setTimeout(() => {
      this.pending = null;
      void this.sources.searchFiles(query.fragment, sessionId).then(
        (files) => this.show(generation, "file", files.slice(0, MENTION_LIMIT).map((v) => ({ v }))),
        () => this.show(generation, "file", []),
      );
    }, FILE_LOOKUP_DELAY_MS);
  }

  move(delta: number): void {
    const state = this.getSnapshot();
    if (!state.open || state.items.length === 0) return;
    const count = state.items.length;
    this.setSnapshot({ ...state, sel: (((state.sel + delta) % count) + count) % count });
  }

  selected(): MentionItem | null {
    const state = this.getSnapshot();
    return state.open ? (state.items[state.sel] ?? null) : null;
  }

  close(): void {
    this.cancelLookup();
    if (this.getSnapshot().open) this.setSnapshot(CLOSED);
  }

  dispose(): void {
    this.generation += 1;
    this.cancelLookup();
  }

  private cancelLookup(): void {
    if (this.pending !== null) clearTimeout(this.pending);
    this.pending = null;
  }

  private show(generation: number, mode: MentionMode, items: MentionItem[]): void {
    if (generation !== this.generation) return;
    if (items.length === 0) return this.close();
    this.setSnapshot({ open: true, items, sel: 0, mode });
  }
}
