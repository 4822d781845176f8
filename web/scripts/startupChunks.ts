// How the Workspace interface is cut into chunks for a fast start. Left to
// itself the bundler splits every module that a later screen shares with the
// first view into its own small chunk, and the first view then waits on a
// score of requests. Here the first view's code goes into one chunk and the
// engine connection's code (which runs first, while the view still loads)
// into another; the screens the first view does not reach stay split off.

import path from "node:path";
import type { Plugin } from "vite";

export interface StartupChunk {
  // Names the chunk, which start-up checks look for.
  readonly name: string;
  // The module whose static imports make up the chunk.
  readonly root: string;
}

interface Graph {
  readonly imports: Map<string, readonly string[]>;
  readonly entries: readonly string[];
}

function reachable(graph: Graph, roots: readonly string[]): Set<string> {
  const seen = new Set<string>();
  const pending = [...roots];
  for (let id = pending.pop(); id !== undefined; id = pending.pop()) {
    if (seen.has(id)) continue;
    seen.add(id);
    pending.push(...(graph.imports.get(id) ?? []));
  }
  return seen;
}

/**
 * The plugin records the static import graph once the build has read every
 * module; the groups, asked while chunks are formed, capture each chunk's
 * modules, leaving out what the entry chunk already holds. Earlier chunks
 * in the list take precedence.
 */
export function startupChunks(webDir: string, chunks: readonly StartupChunk[]) {
  let members: Map<string, Set<string>> | null = null;
  const plugin: Plugin = {
    name: "tavo-startup-chunks",
    apply: "build",
    buildEnd() {
      const graph: Graph = { imports: new Map(), entries: [] };
      const entries: string[] = [];
      for (const id of this.getModuleIds()) {
        const info = this.getModuleInfo(id);
        if (!info) continue;
        graph.imports.set(id, info.importedIds);
        if (info.isEntry) entries.push(id);
      }
      const initial = reachable(graph, entries);
      members = new Map();
      for (const chunk of chunks) {
        const root = path.resolve(webDir, chunk.root);
        if (!graph.imports.has(root)) this.error(`startup chunk ${chunk.name}: ${chunk.root} is not part of the build`);
        members.set(chunk.name, new Set([...reachable(graph, [root])].filter((id) => !initial.has(id))));
      }
    },
  };
  const groups = chunks.map((chunk, index) => ({
    name: chunk.name,
    priority: chunks.length - index,
    // Each chunk already holds everything it reaches except what the entry
    // chunk has loaded before it; pulling dependencies in would drag the
    // entry's own modules (React) out of the entry chunk.
    includeDependenciesRecursively: false,
    test: (id: string) => members?.get(chunk.name)?.has(id) ?? false,
  }));
  return { plugin, groups };
}
