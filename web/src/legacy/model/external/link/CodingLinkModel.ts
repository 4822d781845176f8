// One conversation's link to a coding session of this computer: reading it,
// re-reading when the engine says it changed, and the picker's listing and
// changes. Every call is raced against the time limit; only the newest
// answer of each kind is applied.

import { Store } from "../../../../lib/store";
import type { EngineClient } from "../../../engine";
import { isObject } from "../../../../lib/json";
import { readPage, type ExternalSession } from "../externalRecords";
import { messageOf } from "../externalRules";
import { LINK_PAGE, LINK_SOURCES, withTimeLimit } from "./linkRules";

export const DELEGATED_EXTERNAL = "external.delegated-interaction.v1";

export interface LinkView {
  readonly link: { readonly title: string; readonly sourceId: string; readonly revision: number } | null;
  readonly available: boolean;
}

export function readLinkView(value: unknown): LinkView {
  const record = isObject(value) ? value : {};
  const link = isObject(record.link) ? record.link : null;
  const revision = link && Number.isSafeInteger(link.revision) ? (link.revision as number) : null;
  return {
    link: link && revision !== null ? { title: typeof link.title === "string" ? link.title : "", sourceId: typeof link.sourceId === "string" ? link.sourceId : "", revision } : null,
    available: record.available !== false,
  };
}

/** Whether a conversation may link at all: the personal Space and an engine that offers it. */
export function linkOffered(client: EngineClient | null, personal: boolean): boolean {
  return (
    personal &&
    client !== null &&
    client.supports("session.coding-link.get") &&
    client.supports("session.coding-link.set") &&
    client.supportsFeature(DELEGATED_EXTERNAL)
  );
}

export interface LinkState {
  readonly view: LinkView;
  readonly reading: boolean;
  readonly readFailed: boolean;
}

const NO_LINK: LinkView = { link: null, available: true };

export class CodingLinkModel extends Store<LinkState> {
  private request = 0;
  private unlisten: (() => void) | null = null;

  constructor(
    private readonly client: EngineClient,
    private readonly sessionId: string,
    private readonly timedOut: string,
  ) {
    super({ view: NO_LINK, reading: false, readFailed: false });
  }

  start(): void {
    this.unlisten = this.client.onServerEvent((event) => {
      if (event.method === "event.session_changed" && event.sessionId === this.sessionId && event.change === "coding_link_changed") void this.read();
    });
    void this.read();
  }

  stop(): void {
    this.request += 1;
    this.unlisten?.();
    this.unlisten = null;
  }

  async read(): Promise<void> {
    const request = ++this.request;
    this.setSnapshot({ view: NO_LINK, reading: true, readFailed: false });
    try {
      const view = readLinkView(await withTimeLimit(this.client.getConversationCodingLink(this.sessionId), this.timedOut));
      if (request === this.request) this.setSnapshot({ view, reading: false, readFailed: false });
    } catch {
      if (request === this.request) this.setSnapshot({ view: NO_LINK, reading: false, readFailed: true });
    }
  }

  /** A view the picker got from a change replaces the current one. */
  take(view: LinkView): void {
    this.request += 1;
    this.setSnapshot({ view, reading: false, readFailed: false });
  }

  /** Links to `targetSessionId`, or unlinks with null; answers the new view. */
  async change(targetSessionId: string | null): Promise<LinkView> {
    const expected = this.getSnapshot().view.link?.revision ?? null;
    const view = readLinkView(await withTimeLimit(this.client.setConversationCodingLink(this.sessionId, targetSessionId, expected), this.timedOut));
    this.take(view);
    return view;
  }
}

export interface PickerState {
  readonly sessions: readonly ExternalSession[];
  readonly cursors: Readonly<Record<string, string>>;
  readonly failedSources: readonly string[];
  readonly reading: boolean;
  readonly pageError: string;
}

export class CodingPickerModel extends Store<PickerState> {
  private request = 0;

  constructor(
    private readonly client: EngineClient,
    private readonly timedOut: string,
  ) {
    super({ sessions: [], cursors: {}, failedSources: [], reading: false, pageError: "" });
  }

  async list(): Promise<void> {
    const request = ++this.request;
    this.setSnapshot({ ...this.getSnapshot(), reading: true, pageError: "" });
    const answers = await Promise.all(
      LINK_SOURCES.map((sourceId) =>
        withTimeLimit(this.client.listExternalSessions({ sourceId, limit: LINK_PAGE }), this.timedOut).then(
          (answer) => ({ sourceId, answer }),
          () => ({ sourceId, answer: null }),
        ),
      ),
    );
    if (request !== this.request) return;
    const sessions: ExternalSession[] = [];
    const cursors: Record<string, string> = {};
    const failedSources: string[] = [];
    for (const { sourceId, answer } of answers) {
      if (answer === null || answer === undefined) {
        failedSources.push(sourceId);
        continue;
      }
      const page = readPage(answer);
      sessions.push(...page.sessions);
      if (page.nextCursor !== null) cursors[sourceId] = page.nextCursor;
    }
    this.setSnapshot({ sessions, cursors, failedSources, reading: false, pageError: "" });
  }

  async loadMore(sourceId: string): Promise<void> {
    const cursor = this.getSnapshot().cursors[sourceId];
    if (cursor === undefined) return;
    const request = this.request;
    try {
      const page = readPage(await withTimeLimit(this.client.listExternalSessions({ sourceId, limit: LINK_PAGE, cursor }), this.timedOut));
      if (request !== this.request) return;
      const state = this.getSnapshot();
      const cursors = { ...state.cursors };
      if (page.nextCursor === null) delete cursors[sourceId];
      else cursors[sourceId] = page.nextCursor;
      this.setSnapshot({ ...state, sessions: [...state.sessions, ...page.sessions], cursors, pageError: "" });
    } catch (error) {
      if (request === this.request) this.setSnapshot({ ...this.getSnapshot(), pageError: messageOf(error) });
    }
  }

  stop(): void {
    this.request += 1;
  }
}
