// The overview of the shown Workspace, shared by the sidebar, the directory,
// the board and the inspector: one per model, read again on every new view
// (unchanged colleagues come from the model's cache) and on refresh.

import { useEffect, useSyncExternalStore } from "react";
import type { WorkRecord } from "../../core/workRecords";
import type { WorkspaceView } from "../../core/workspaceView";
import type { WorkspaceModel } from "../../model/WorkspaceModel";
import { Store } from "../../../lib/store";
import { buildTaskLists, updateActivity, type Activity, type ActivityMemory, type TaskRecord, type WaitingRecord } from "./overviewState";

export const CLOCK_TICK_MS = 15_000;

export interface OverviewSnapshot {
  readonly scope: string;
  readonly snapshots: readonly WorkspaceView[];
  readonly now: number;
  readonly activity: ReadonlyMap<string, Activity>;
  readonly tasks: readonly TaskRecord[];
  readonly waiting: readonly WaitingRecord[];
  readonly tasksTabBadge: number;
  readonly historyAvailable: boolean;
  readonly loading: boolean;
  readonly incomplete: boolean;
}

// Stands only until the constructor builds the first real snapshot.
const EMPTY_OVERVIEW: OverviewSnapshot = {
  scope: "",
  snapshots: [],
  now: 0,
  activity: new Map(),
  tasks: [],
  waiting: [],
  tasksTabBadge: 0,
  historyAvailable: false,
  loading: false,
  incomplete: false,
};

const scopeOf = (view: WorkspaceView | null) => (view ? JSON.stringify([view.workspaceId, view.resourceGeneration]) : "");

function taskFingerprint(snapshots: readonly WorkspaceView[]): string {
  return JSON.stringify(
    snapshots.map((view) => {
      const conversation = view.conversation as unknown as Record<string, unknown>;
      return [view.workspaceId, view.resourceGeneration, view.selectedAgentId, conversation.revision, conversation.taskId, conversation.taskState, conversation.pastTaskCount];
    }),
  );
}

export class OverviewStore extends Store<OverviewSnapshot> {
  private timer: ReturnType<typeof setInterval> | null = null;
  private view: WorkspaceView | null = null;
  private read: { scope: string; snapshots: readonly WorkspaceView[]; incomplete: boolean } | null = null;
  private readNumber = 0;
  private records: { scope: string; list: WorkRecord[] } | null = null;
  private recordsKey = "";
  private refreshCount = 0;
  private memory = new Map<string, Map<string, ActivityMemory>>();
  private now = Date.now();

  constructor(private readonly model: WorkspaceModel, private readonly locale: () => string = () => "en") {
    super(EMPTY_OVERVIEW);
    this.setSnapshot(this.build());
  }

  // The clock ticks only while someone watches.
  protected override firstListenerCame(): void {
    this.timer ??= setInterval(() => this.tick(), CLOCK_TICK_MS);
  }

  protected override lastListenerLeft(): void {
    if (this.timer) clearInterval(this.timer);
    this.timer = null;
  }

  /** Follows the model's current view: a new view rereads the overview. */
  follow(view: WorkspaceView | null): void {
    if (view === this.view) return;
    const scopeChanged = scopeOf(view) !== scopeOf(this.view);
    this.view = view;
    if (scopeChanged) this.read = null;
    this.publish();
    if (view) void this.readOverview(view);
  }

  refresh(): void {
    this.model.invalidateOverview();
    this.now = Date.now();
    this.refreshCount += 1;
    this.recordsKey = "";
    void this.model.refresh();
    this.publish();
  }

  private tick(): void {
    this.now = Date.now();
    this.publish();
  }

  private async readOverview(view: WorkspaceView): Promise<void> {
    const number = ++this.readNumber;
    const scope = scopeOf(view);
    try {
      const overview = await this.model.readOverview(view, { reuseUnchanged: true });
      if (number !== this.readNumber) return;
      this.read = { scope, snapshots: overview.snapshots, incomplete: overview.incomplete };
    } catch {
      if (number !== this.readNumber) return;
      // A view replaced while reading is read again by its own follow.
      if (this.model.getSnapshot().workspace !== view) return;
      this.read = { scope, snapshots: [], incomplete: true };
    }
    this.publish();
  }

  private readRecords(scope: string, snapshots: readonly WorkspaceView[]): void {
    const production = this.view?.executionMode === "workspace";
    const key = JSON.stringify([scope, this.refreshCount, taskFingerprint(snapshots)]);
    if (!production || key === this.recordsKey) return;
    this.recordsKey = key;
    this.model.listWorkRecords().then(
      (list) => {
        if (this.recordsKey !== key) return;
        this.records = list ? { scope, list } : null;
        this.publish();
      },
      () => {
        if (this.recordsKey !== key) return;
        this.records = null;
        this.publish();
      },
    );
  }

  private publish(): void {
    const next = this.build();
    if (this.view) this.readRecords(next.scope, next.snapshots);
    this.setSnapshot(next);
  }

  private build(): OverviewSnapshot {
    const view = this.view;
    const scope = scopeOf(view);
    const fresh = this.read && this.read.scope === scope ? this.read : null;
    const others = fresh ? fresh.snapshots.filter((snapshot) => snapshot.selectedAgentId !== view?.selectedAgentId) : [];
    const snapshots = view ? [view, ...others] : [];
    let memory = this.memory.get(scope);
    if (!memory) {
      memory = new Map();
      this.memory.set(scope, memory);
    }
    const activity = updateActivity(snapshots, view?.selectedAgentId ?? null, memory, this.now);
    const records = this.records && this.records.scope === scope ? this.records.list : [];
    // The current view holds the newest agent list.
    const { tasks, waiting } = buildTaskLists(snapshots, records, this.now, this.locale(), view?.agents ?? []);
    return {
      scope,
      snapshots,
      now: this.now,
      activity,
      tasks,
      waiting,
      tasksTabBadge: waiting.length,
      historyAvailable: Boolean(this.records && this.records.scope === scope),
      loading: view !== null && !fresh,
      incomplete: Boolean(fresh?.incomplete),
    };
  }
}

const stores = new WeakMap<WorkspaceModel, OverviewStore>();

export function overviewStoreFor(model: WorkspaceModel): OverviewStore {
  let store = stores.get(model);
  if (!store) {
    store = new OverviewStore(model);
    stores.set(model, store);
  }
  return store;
}

/** The overview of the model's current view, kept up to date while mounted. */
export function useOverview(model: WorkspaceModel, view: WorkspaceView | null): { overview: OverviewSnapshot; refresh: () => void } {
  const store = overviewStoreFor(model);
  useEffect(() => store.follow(view), [store, view]);
  const overview = useSyncExternalStore(store.subscribe, store.getSnapshot);
  return { overview, refresh: () => store.refresh() };
}
