// One headless Chromium per test file, one fresh context per test, the built
// front end served locally and the native mock injected before any script.
import { existsSync, readdirSync, readFileSync } from "node:fs";
import path from "node:path";
import { chromium, type Browser, type BrowserContext, type Page } from "playwright-core";
import { installNativeMock, type MockCall, type MockScript } from "../../src/testing/nativeMock";
import { serveDirectory, type StaticServer } from "./staticServer";

export const DIST = path.resolve(import.meta.dirname, "../../dist");

const CHROMIUM_ARGS = [
  "--no-sandbox",
  "--headless",
  "--disable-gpu",
  "--disable-quic",
  "--no-first-run",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
];

/** The path of a built module, such as the entry or a lazily loaded screen. */
export function builtModule(prefix: string): string {
  if (prefix === "index") {
    const match = /src="(\/assets\/index-[\w-]+\.js)"/.exec(readFileSync(path.join(DIST, "index.html"), "utf8"));
    if (!match) throw new Error("dist/index.html names no entry module");
    return match[1]!;
  }
  const file = readdirSync(path.join(DIST, "assets")).find((name) => name.startsWith(`${prefix}-`) && name.endsWith(".js"));
  if (!file) throw new Error(`dist has no module ${prefix}`);
  return `/assets/${file}`;
}

export interface ShellHarness {
  readonly origin: string;
  open(options?: OpenOptions): Promise<Page>;
  close(): Promise<void>;
}

export interface OpenOptions {
  readonly script?: MockScript;
  readonly locale?: string;
  readonly colorScheme?: "light" | "dark";
  /** Installs the page clock before the page loads, so timers run only on demand. */
  readonly fakeClock?: boolean;
  /** Runs in the page before its own scripts, after the mock. */
  readonly beforeScripts?: () => void;
  /** Called with the context before the page opens, to add routes. */
  readonly prepare?: (context: BrowserContext) => Promise<unknown>;
  /** Set false to open the page without waiting for the document to finish loading. */
  readonly waitForLoad?: boolean;
}

export async function startShellHarness(): Promise<ShellHarness> {
  if (!existsSync(path.join(DIST, "index.html"))) throw new Error("Build the front end first: npm run build");
  const server: StaticServer = await serveDirectory(DIST);
  const browser: Browser = await chromium.launch({ executablePath: "/usr/bin/chromium", args: CHROMIUM_ARGS });
  const contexts: BrowserContext[] = [];
  return {
    origin: server.origin,
    async open({ script = {}, locale = "en-US", colorScheme = "light", fakeClock = false, beforeScripts, prepare, waitForLoad = true } = {}) {
      const context = await browser.newContext({ locale, colorScheme, viewport: { width: 1100, height: 760 } });
      contexts.push(context);
      await context.addInitScript(installNativeMock, script);
      if (beforeScripts) await context.addInitScript(beforeScripts);
      if (prepare) await prepare(context);
      const page = await context.newPage();
      if (fakeClock) {
        // Paused: page timers then fire only when a test runs the clock.
        await page.clock.install({ time: 0 });
        await page.clock.pauseAt(1_000);
      }
      await page.goto(`${server.origin}/index.html`, { waitUntil: waitForLoad ? "load" : "commit" });
      return page;
    },
    async close() {
      await Promise.allSettled(contexts.map((context) => context.close()));
      await browser.close();
      await server.close();
    },
  };
}

export function nativeCalls(page: Page): Promise<MockCall[]> {
  return page.evaluate(() => globalThis.__TAVO_NATIVE_MOCK__!.calls);
}

export function nativeCommands(page: Page): Promise<string[]> {
  return page.evaluate(() => globalThis.__TAVO_NATIVE_MOCK__!.commands());
}

/** Waits until the page has called `command` through the native mock. */
export async function waitForCommand(page: Page, command: string): Promise<void> {
  await page.waitForFunction((name) => globalThis.__TAVO_NATIVE_MOCK__!.commands().includes(name), command);
}

export function rendererState(page: Page): Promise<unknown> {
  return page.evaluate(() => globalThis.__TAVO_RENDERER_STATE__);
}
