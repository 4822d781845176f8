// The learning page: the ledger, the chosen tab, one action at a time, and
// the outcome notice. Every action reloads the whole ledger.

import { Store } from "../../../lib/store";
import { readLedger, type LearningLedger, type LearningRecord, type LearningTab } from "./learning";

export type LedgerView = LearningLedger | "old-engine" | null;

export interface LearningNotice {
  readonly tone: "success" | "error";
  readonly titleKey?: "reviewSaved" | "submitSaved" | "syncSaved";
  readonly title?: string;
  readonly detail?: string;
}

export interface LearningState {
  // Until the first read settles.
  readonly loading: boolean;
  readonly ledger: LedgerView;
  readonly tab: LearningTab;
  // A record id, "sync" or "refresh".
  readonly busy: string | null;
  readonly notice: LearningNotice | null;
}

export interface LearningClient {
  listLearnings(cwd?: string): Promise<unknown>;
  reviewLearning(id: string, decision: string, expectedRevision: number, cwd?: string): Promise<unknown>;
  submitOrganizationLearning(id: string, cwd?: string): Promise<unknown>;
  syncOrganizationLearnings(cwd?: string): Promise<unknown>;
}

const messageOf = (error: unknown): string => (error instanceof Error ? error.message : String(error));
const error = (cause: unknown): LearningNotice => ({ tone: "error", title: messageOf(cause) });

export class LearningStore extends Store<LearningState> {
  private active = true;

  constructor(
    private readonly client: LearningClient | null,
    private readonly cwd: string | undefined,
  ) {
    super({ loading: client !== null, ledger: null, tab: "review", busy: null, notice: null });
  }

  private patch(change: Partial<LearningState>): void {
    if (this.active) this.setSnapshot({ ...this.getSnapshot(), ...change });
  }

  dispose(): void {
    this.active = false;
  }

  activate(): void {
    this.active = true;
  }

  selectTab(tab: LearningTab): void {
    this.patch({ tab });
  }

  private async read(): Promise<void> {
    if (!this.client) return this.patch({ ledger: null });
    const answer = await this.client.listLearnings(this.cwd);
    this.patch({ ledger: answer === null ? "old-engine" : readLedger(answer) });
  }

  async load(): Promise<void> {
    try {
      await this.read();
    } catch (cause) {
      this.patch({ notice: error(cause) });
    } finally {
      this.patch({ loading: false });
    }
  }

  private async run(busy: string, work: () => Promise<LearningNotice | null>): Promise<void> {
    if (!this.client || this.getSnapshot().busy !== null) return;
    this.patch({ busy, notice: null });
    try {
      const notice = await work();
      if (notice) this.patch({ notice });
    } catch (cause) {
      this.patch({ notice: error(cause) });
    } finally {
      this.patch({ busy: null });
    }
  }

  review(record: LearningRecord, decision: "approve" | "reject" | "revoke"): Promise<void> {
    return this.run(record.id, async () => {
      await this.client!.reviewLearning(record.id, decision, record.revision, this.cwd);
      await this.read();
      return { tone: "success", titleKey: "reviewSaved" };
    });
  }

  submit(record: LearningRecord): Promise<void> {
    return this.run(record.id, async () => {
      await this.client!.submitOrganizationLearning(record.id, this.cwd);
      await this.read();
      return { tone: "success", titleKey: "submitSaved" };
    });
  }

  sync(): Promise<void> {
    return this.run("sync", async () => {
      const answer = (await this.client!.syncOrganizationLearnings(this.cwd)) as { version?: unknown; learnings?: unknown } | null;
      await this.read();
      const pulled = Array.isArray(answer?.learnings) ? answer.learnings.length : 0;
      return { tone: "success", titleKey: "syncSaved", detail: `v${String(answer?.version ?? "")} · ${pulled}` };
    });
  }

  refresh(): Promise<void> {
    return this.run("refresh", async () => {
      await this.read();
      return null;
    });
  }
}
