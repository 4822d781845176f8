// Library code goes into chunks of its own, which are minified again without
// kept names. Our own chunks keep function and class names because crash
// records name the components on a failing path from stack frames; the
// libraries' internal names (React's above all) would only add weight.

import path from "node:path";
import { minify } from "rolldown/utils";
import type { Plugin } from "vite";

const PACKAGE = /[\\/]node_modules[\\/]((?:@[^\\/]+[\\/])?[^\\/]+)[\\/]/;

// Packages that load together share a chunk.
const CHUNK_OF_PACKAGE: Readonly<Record<string, string>> = {
  react: "react",
  "react-dom": "react",
  scheduler: "react",
  marked: "markdown-libs",
  dompurify: "markdown-libs",
};

export function libraryChunkName(id: string): string | null {
  const found = PACKAGE.exec(id);
  if (!found) return null;
  const name = found[1]!.replaceAll("\\", "/");
  return CHUNK_OF_PACKAGE[name] ?? name.replace(/^@/, "").replaceAll("/", "-");
}

const isLibraryModule = (id: string) => libraryChunkName(id) !== null;

export function libraryChunks() {
  const plugin: Plugin = {
    name: "tavo-library-chunks",
    apply: "build",
    async generateBundle(_options, bundle) {
      for (const chunk of Object.values(bundle)) {
        if (chunk.type !== "chunk" || !chunk.moduleIds.every(isLibraryModule)) continue;
        const result = await minify(path.basename(chunk.fileName), chunk.code, { module: true, compress: true, mangle: { toplevel: true } });
        if (result.errors.length > 0) this.error(`minifying ${chunk.fileName}: ${result.errors[0]!.message}`);
        chunk.code = result.code;
      }
    },
  };
  const groups = [{ name: libraryChunkName, test: isLibraryModule, priority: 100 }];
  return { plugin, groups };
}
