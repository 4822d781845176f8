// The scheduled-task board's host state: the engine's jobs and runs for the
// personal Space, kept fresh by polling and window focus, the runs not seen
// yet, and the read-only replay of one run with its fork into a conversation.

import { Store } from "../../../lib/store";
import { historyItems } from "../transcript/historyItems";
import type { TranscriptItem } from "../transcript/transcriptItems";
import { readBoard, type AutomationRun, type AutomationView, type BoardData } from "./automationRecords";
import { unseenRunCount } from "./boardLists";

export const AUTO_SEEN_KEY = "tavo.autoSeen";
export const BOARD_POLL_MS = 30_000;

export interface BoardClient {
  listAutomation(): Promise<unknown>;
  resumeSession(sessionId: string): Promise<unknown>;
}

/** What the board needs of the window around it. */
export interface BoardHost {
  isPersonal(): boolean;
  inAutomationZone(): boolean;
  // The settings dialog shows "automations" with the view "runs".
  settingsShowRuns(): boolean;
  view(): AutomationView;
  setView(view: AutomationView): void;
  setUnseenRunCount(count: number): void;
  readSeen(): string | null;
  writeSeen(text: string): void;
  showError(text: string): void;
  // Forks the run into a conversation and opens it in its own zone.
  forkRun(sessionId: string): Promise<unknown>;
  now(): Date;
}

export interface RunReplay {
  readonly run: AutomationRun;
  readonly items: readonly TranscriptItem[];
  readonly forking: boolean;
}

export interface BoardState {
  readonly data: BoardData;
  readonly replay: RunReplay | null;
  // The run whose replay is loading.
  readonly loadingRunId: string | null;
}

const messageOf = (error: unknown) => (error instanceof Error ? error.message : String(error));

export class AutomationBoard extends Store<BoardState> {
  private client: BoardClient | null = null;
  private loadGeneration = 0;
  private replayGeneration = 0;
  private timer: ReturnType<typeof setInterval> | null = null;

  constructor(private readonly host: BoardHost) {
    super({ data: null, replay: null, loadingRunId: null });
  }

  private get state(): BoardState {
    return this.getSnapshot();
  }

  private update(change: Partial<BoardState>): void {
    this.setSnapshot({ ...this.state, ...change });
  }

  /** A new connection: loads now, then every 30 s, until detached. */
  attach(client: BoardClient): void {
    this.detach();
    this.client = client;
    this.setData(null);
    this.update({ replay: null, loadingRunId: null });
    void this.load();
    this.timer = setInterval(() => void this.load(), BOARD_POLL_MS);
  }

  detach(): void {
    if (this.timer !== null) clearInterval(this.timer);
    this.timer = null;
    this.client = null;
    this.loadGeneration += 1;
    this.replayGeneration += 1;
  }

  /** Reads the board; outside the personal Space there is none, and nothing is asked. */
  async load(): Promise<void> {
    const client = this.client;
    if (!client) return;
    const generation = ++this.loadGeneration;
    if (!this.host.isPersonal()) {
      this.update({ replay: null });
      this.setData(null);
      return;
    }
    try {
      const answer = await client.listAutomation();
      if (this.client !== client || generation !== this.loadGeneration || !this.host.isPersonal()) return;
      this.setData(readBoard(answer));
    } catch {
      // The last board stays; the next poll asks again.
    }
  }

  /** The count on the navigation: runs updated since they were last viewed. */
  refreshUnseen(): void {
    const { data } = this.state;
    // Without runs the count went to 0 when the data did; a view or page change leaves it.
    if (data === null || data === "old-server" || !this.host.isPersonal()) return;
    if (this.host.settingsShowRuns()) {
      this.markSeen();
      return;
    }
    this.host.setUnseenRunCount(unseenRunCount(data.sessions, this.host.readSeen()));
  }

  private setData(data: BoardData): void {
    this.update({ data });
    if (data === null || data === "old-server") this.host.setUnseenRunCount(0);
    else this.refreshUnseen();
  }

  markSeen(): void {
    this.host.writeSeen(this.host.now().toISOString());
    this.host.setUnseenRunCount(0);
  }

  changeView(view: AutomationView): void {
    this.replayGeneration += 1;
    this.host.setView(view);
    this.update({ replay: null, loadingRunId: null });
    if (view === "runs") this.markSeen();
  }

  /** Entering the automation zone: a fresh board, and runs seen when their view is shown. */
  enterZone(): void {
    void this.load();
    if (this.host.view() === "runs") this.markSeen();
  }

  closeReplay(): void {
    this.replayGeneration += 1;
    this.update({ replay: null, loadingRunId: null });
  }

  async openReplay(runId: string): Promise<void> {
    const client = this.client;
    const { data } = this.state;
    if (!client || !this.host.isPersonal() || data === null || data === "old-server") return;
    const run = data.sessions.find((entry) => entry.id === runId);
    if (!run) return;
    const generation = ++this.replayGeneration;
    this.update({ loadingRunId: run.id });
    const current = () => this.client === client && generation === this.replayGeneration && this.host.isPersonal() && this.host.inAutomationZone();
    try {
      const answer = await client.resumeSession(run.id);
      if (!current()) return;
      const history = answer && typeof answer === "object" ? (answer as { history?: unknown }).history : undefined;
      this.update({ replay: { run, items: historyItems(history), forking: false }, loadingRunId: null });
    } catch (error) {
      if (!current()) return;
      this.update({ loadingRunId: null });
      this.host.showError(messageOf(error));
    }
  }

  /** Continues the replayed run as a manual conversation. */
  async forkReplay(): Promise<void> {
    const replay = this.state.replay;
    if (!replay || replay.forking || !this.client || !this.host.isPersonal()) return;
    const generation = this.replayGeneration;
    this.update({ replay: { ...replay, forking: true } });
    try {
      await this.host.forkRun(replay.run.id);
    } finally {
      const now = this.state.replay;
      if (generation === this.replayGeneration && now) this.update({ replay: { ...now, forking: false } });
    }
  }
}
