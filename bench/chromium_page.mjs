// The built front end in a Chromium window on the current display, connected
// to a fake engine, for benchmarks that compare it with the real WebKitGTK
// window. The desktop side is the screen tests' native mock, and the page is
// served the way those tests serve it; their TypeScript support is bundled
// once per run with the front end's own Vite.
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import os from "node:os";
import path from "node:path";

const web = path.resolve(import.meta.dirname, "../web");
const requireFromWeb = createRequire(path.join(web, "package.json"));

// The screen tests' flags, but a real window rather than a headless one.
const CHROMIUM_ARGS = ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking", "--disable-component-update", "--disable-sync"];

async function bundleSupport(dir) {
  const entry = path.join(dir, "entry.ts");
  writeFileSync(
    entry,
    [
      `export { installNativeMock } from ${JSON.stringify(path.join(web, "src/testing/nativeMock.ts"))};`,
      `export { serveDirectory } from ${JSON.stringify(path.join(web, "e2e/support/staticServer.ts"))};`,
      `export { engineHome } from ${JSON.stringify(path.join(web, "e2e/support/fakeEngine.ts"))};`,
    ].join("\n"),
  );
  const vite = await import(requireFromWeb.resolve("vite"));
  await vite.build({
    configFile: false,
    logLevel: "warn",
    root: web,
    build: {
      ssr: true,
      outDir: path.join(dir, "out"),
      emptyOutDir: true,
      rollupOptions: { input: { support: entry }, output: { format: "es", entryFileNames: "[name].mjs" } },
    },
  });
  return import(path.join(dir, "out", "support.mjs"));
}

// `exe` is the desktop executable of a build: its fake engine lies beside it
// and the front end it embeds in the build's "web-dist".
export async function openChromium({ scenario, exe, viewport = { width: 1100, height: 760 } }) {
  const dir = mkdtempSync(path.join(os.tmpdir(), "tavo-bench-chromium-"));
  const cleanups = [() => rmSync(dir, { recursive: true, force: true })];
  const close = async () => {
    for (const cleanup of cleanups.reverse()) await cleanup();
  };
  try {
    process.env.TAVO_FAKE_ENGINE_EXE = path.join(path.dirname(exe), "tavo");
    const { installNativeMock, serveDirectory, engineHome } = await bundleSupport(dir);
    const home = engineHome(scenario);
    cleanups.push(() => home.remove());
    const engine = await home.start();
    const server = await serveDirectory(process.env.TAVO_WEB_DIST ?? path.resolve(path.dirname(exe), "../web-dist"));
    cleanups.push(() => server.close());
    const { chromium } = requireFromWeb("playwright-core");
    const browser = await chromium.launch({ executablePath: "/usr/bin/chromium", headless: false, args: CHROMIUM_ARGS });
    cleanups.push(() => browser.close());
    const context = await browser.newContext({ locale: "en-US", viewport });
    await context.addInitScript(installNativeMock, { workspace_connection: { answer: engine.connection } });
    const page = await context.newPage();
    await page.goto(`${server.origin}/index.html`);
    return { page, close };
  } catch (error) {
    await close();
    throw error;
  }
}
