// Reads the views of every colleague of the current Workspace for the
// overview, rereading only those that changed, four at a time.

import type { WorkspaceView } from "../core/workspaceView";
import { OVERVIEW_CHANGED } from "./notices";

export const OVERVIEW_READS_AT_ONCE = 4;

export interface OverviewSource {
  epoch(): number;
  currentView(): WorkspaceView | null;
  // The checked view of one colleague of the Workspace.
  readAgentView(workspaceId: string, agentId: string): Promise<WorkspaceView>;
}

export interface Overview {
  readonly snapshots: readonly WorkspaceView[];
  readonly incomplete: boolean;
}

interface OverviewCache {
  readonly epoch: number;
  readonly roster: string;
  readonly views: Map<string, WorkspaceView>;
  readonly counters: Map<string, number>;
  readonly changed: Set<string>;
  reading: Promise<void> | null;
}

const rosterOf = (view: WorkspaceView | null) => JSON.stringify(view ? view.agents.map((agent) => agent.agentId) : []);

function overviewChanged(): Error {
  return new Error(OVERVIEW_CHANGED);
}

export class OverviewReader {
  private cache: OverviewCache = this.emptyCache(-1, "");

  constructor(private readonly source: OverviewSource) {}

  async read(view: WorkspaceView, { reuseUnchanged = false } = {}): Promise<Overview> {
    if (view !== this.source.currentView()) throw overviewChanged();
    const epoch = this.source.epoch();
    const roster = rosterOf(view);
    if (this.cache.epoch !== epoch || this.cache.roster !== roster) this.cache = this.emptyCache(epoch, roster);
    const cache = this.cache;
    if (!reuseUnchanged) for (const agent of view.agents) this.markChanged(agent.agentId);
    cache.views.set(view.selectedAgentId, view);

    if (cache.reading) {
      await cache.reading;
      const current = this.source.currentView();
      if (this.source.epoch() !== epoch || !current) throw overviewChanged();
      return this.read(current, { reuseUnchanged: true });
    }

    const reading = this.readOthers(view, cache);
    cache.reading = reading;
    await reading;
    if (cache.reading === reading) cache.reading = null;

    const current = this.source.currentView();
    if (this.source.epoch() !== epoch || !current || current.resourceGeneration !== view.resourceGeneration) {
      throw overviewChanged();
    }
    const others = current.agents.filter((agent) => agent.agentId !== current.selectedAgentId).map((agent) => agent.agentId);
    const snapshots = [current, ...others.flatMap((id) => cache.views.get(id) ?? [])];
    const incomplete = others.some((id) => !cache.views.has(id) || cache.changed.has(id));
    return { snapshots, incomplete };
  }

  // Marks one colleague, or every colleague of the current view, as changed.
  markChanged(agentId?: string): void {
    const ids = agentId !== undefined ? [agentId] : (this.source.currentView()?.agents.map((agent) => agent.agentId) ?? []);
    for (const id of ids) {
      this.cache.counters.set(id, (this.cache.counters.get(id) ?? 0) + 1);
      this.cache.changed.add(id);
    }
  }

  private async readOthers(view: WorkspaceView, cache: OverviewCache): Promise<void> {
    const queue = view.agents
      .map((agent) => agent.agentId)
      .filter((id) => id !== view.selectedAgentId && (!cache.views.has(id) || cache.changed.has(id)));
    const stillCurrent = () => this.cache === cache && this.source.epoch() === cache.epoch && rosterOf(this.source.currentView()) === cache.roster;

    const worker = async () => {
      for (let id = queue.shift(); id !== undefined && stillCurrent(); id = queue.shift()) {
        const counter = cache.counters.get(id) ?? 0;
        try {
          const answer = await this.source.readAgentView(view.workspaceId, id);
          if (!stillCurrent()) continue;
          if (answer.resourceGeneration !== view.resourceGeneration) throw overviewChanged();
          cache.views.set(id, answer);
          if ((cache.counters.get(id) ?? 0) === counter) cache.changed.delete(id);
        } catch {
          cache.views.delete(id);
        }
      }
    };
    await Promise.all(Array.from({ length: Math.min(OVERVIEW_READS_AT_ONCE, queue.length) }, worker));
  }

  private emptyCache(epoch: number, roster: string): OverviewCache {
    return { epoch, roster, views: new Map(), counters: new Map(), changed: new Set(), reading: null };
  }
}
