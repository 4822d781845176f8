import { defineConfig } from "vite";
import react from "@vitejs/plugin-react";
import { fileURLToPath } from "node:url";
import { libraryChunks } from "./scripts/libraryChunks.ts";
import { startupChunks } from "./scripts/startupChunks.ts";
import { readTalentCatalogueSettings } from "./scripts/talentCatalogueSettings.ts";

const libraries = libraryChunks();
const startup = startupChunks(fileURLToPath(new URL(".", import.meta.url)), "index", [
  { name: "workspaceConnection", root: "src/workspace/workspaceConnection.ts", sharedWith: ["src/legacy/LegacyDesktopEntry.tsx"] },
  { name: "WorkspaceLocalDev", root: "src/workspace/WorkspaceLocalDev.tsx", sharedWith: ["src/legacy/LegacyDesktopEntry.tsx"] },
]);

// The desktop app serves dist/ from its own origin with no index.html fallback,
// so every asset must be a real file with a stable path under /assets/.
export default defineConfig({
  base: "/",
  plugins: [react(), libraries.plugin, startup.plugin],
  define: {
    __TAVO_TALENT_CATALOGUES__: JSON.stringify(readTalentCatalogueSettings()),
  },
  build: {
    outDir: "dist",
    emptyOutDir: true,
    // WebKitGTK 2.50 handles ES2022 natively.
    target: "es2022",
    assetsInlineLimit: 0,
    modulePreload: { polyfill: false },
    rolldownOptions: {
      output: {
        entryFileNames: "assets/[name]-[hash].js",
        chunkFileNames: "assets/[name]-[hash].js",
        assetFileNames: "assets/[name]-[hash][extname]",
        codeSplitting: { groups: [...libraries.groups, ...startup.groups] },
        // Crash records name the components on the failing path, read from
        // stack frames; minified names would change with every build.
        minify: {
          compress: { keepNames: { function: true, class: true } },
          mangle: { keepNames: true },
        },
      },
    },
  },
});
