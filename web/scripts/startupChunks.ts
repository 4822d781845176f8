// How the front end is cut into chunks for a fast start. Left to itself the
// bundler splits every module that a later screen shares with an earlier one
// into a small chunk of its own, and start-up then waits on a score of
// requests. Here the entry chunk keeps everything the entry reaches, the
// Workspace interface's engine connection (which runs first, while the
// screens still load) gets one chunk and its first view another; the screens
// the first view does not reach stay split off.

import path from "node:path";
import type { Plugin } from "vite";

export interface StartupChunk {
  // Names the chunk, which start-up checks look for.
  readonly name: string;
  // The module whose static imports make up the chunk.
  readonly root: string;
  // Roots of other interfaces: what they reach too stays out of the chunk,
  // so opening one interface never loads and runs the other's code.
  readonly sharedWith?: readonly string[];
}

function reachable(imports: ReadonlyMap<string, readonly string[]>, roots: readonly string[]): Set<string> {
  const seen = new Set<string>();
  const pending = [...roots];
  for (let id = pending.pop(); id !== undefined; id = pending.pop()) {
    if (seen.has(id)) continue;
    seen.add(id);
    pending.push(...(imports.get(id) ?? []));
  }
  return seen;
}

/**
 * The plugin records the static import graph once the build has read every
 * module; the groups, asked while chunks are formed, capture each chunk's
 * modules. The entry chunk (`entryName`) comes first, then `chunks` in
 * order, each without what an earlier one holds. Groups of a higher priority
 * (libraries) take their modules first.
 */
export function startupChunks(webDir: string, entryName: string, chunks: readonly StartupChunk[]) {
  let members: Map<string, Set<string>> | null = null;
  const plugin: Plugin = {
    name: "tavo-startup-chunks",
    apply: "build",
    buildEnd() {
      const imports = new Map<string, readonly string[]>();
      const entries: string[] = [];
      for (const id of this.getModuleIds()) {
        const info = this.getModuleInfo(id);
        if (!info) continue;
        imports.set(id, info.importedIds);
        if (info.isEntry) entries.push(id);
      }
      const taken = reachable(imports, entries);
      members = new Map([[entryName, new Set(taken)]]);
      for (const chunk of chunks) {
        const root = path.resolve(webDir, chunk.root);
        if (!imports.has(root)) this.error(`startup chunk ${chunk.name}: ${chunk.root} is not part of the build`);
        const others = reachable(imports, (chunk.sharedWith ?? []).map((other) => path.resolve(webDir, other)));
        const own = [...reachable(imports, [root])].filter((id) => !taken.has(id) && !others.has(id));
        members.set(chunk.name, new Set(own));
        for (const id of own) taken.add(id);
      }
    },
  };
  const groups = [entryName, ...chunks.map((chunk) => chunk.name)].map((name) => ({
    name,
    // Each chunk already holds everything it reaches that an earlier one
    // does not; pulling in dependencies would drag modules out of those.
    includeDependenciesRecursively: false,
    test: (id: string) => members?.get(name)?.has(id) ?? false,
  }));
  return { plugin, groups };
}
