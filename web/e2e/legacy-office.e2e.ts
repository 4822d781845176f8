// The office against the fake `tavo serve`, shown alone on a page of its own
// until the window offers a way into the office zone: importing a deck and
// seeing its exact preview, editing and saving a version on its base
// revision, a stale base, pending layouts, a "revise" check, a company
// Space, leaving with unsaved slides, and a slide whose layout fails.
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { chromium, type Browser, type Page } from "playwright-core";
import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";
import { fakeEngineExe } from "./support/fakeEngine";
import { legacyEngineHome, type LegacyEngineHome } from "./support/legacyEngine";
import { serveDirectory, type StaticServer } from "./support/staticServer";

const web = path.resolve(import.meta.dirname, "..");
const SHOTS = process.env.TAVO_SCREENSHOTS ?? "";
const READY_MS = 20_000;
let browser: Browser | undefined;
let server: StaticServer | undefined;
let built = "";
const homes: LegacyEngineHome[] = [];
const folders: string[] = [];

const DECK = {
  title: "Launch plan",
  slides: [
    { id: "s1", takeawayTitle: "We launch in May", claim: "Demand is proven.", blocks: [{ id: "b1", type: "text", literal: "Three pilots renewed." }] },
    { id: "s2", takeawayTitle: "Next steps", claim: "Two teams are ready.", blocks: [{ id: "b2", type: "list", literal: ["Hire", "Ship"] }] },
  ],
};

async function buildHarness(): Promise<string> {
  const dir = mkdtempSync(path.join(os.tmpdir(), "tavo-office-harness-"));
  writeFileSync(path.join(dir, "index.html"), `<!doctype html><meta charset="utf-8"><div id="root"></div><script type="module" src="./entry.ts"></script>`);
  writeFileSync(path.join(dir, "entry.ts"), `import ${JSON.stringify(path.join(web, "e2e/support/officeHarness.tsx"))};`);
  const vite = await import("vite");
  await vite.build({ configFile: false, logLevel: "warn", root: dir, build: { outDir: path.join(dir, "out"), emptyOutDir: true } });
  return dir;
}

const paramsOf = (home: LegacyEngineHome, method: string) => home.frames().filter((frame) => frame.message?.method === method).map((frame) => frame.message?.params as Record<string, unknown>);

function deckFile(): string {
  const dir = mkdtempSync(path.join(os.tmpdir(), "tavo-office-files-"));
  folders.push(dir);
  const file = path.join(dir, "launch.kpres");
  writeFileSync(file, JSON.stringify(DECK));
  return file;
}

async function openOffice(office: object = {}, personal = true): Promise<{ page: Page; home: LegacyEngineHome }> {
  const home = legacyEngineHome({ legacy: { office } });
  homes.push(home);
  const { record } = await home.start();
  const context = await browser!.newContext({ viewport: { width: 1280, height: 800 } });
  const page = await context.newPage();
  const target = { host: record.host, port: record.port, token: record.token, personal };
  await page.goto(`${server!.origin}/index.html#${encodeURIComponent(JSON.stringify(target))}`);
  await page.waitForSelector(".office-side, .office-standin", { timeout: READY_MS });
  return { page, home };
}

// Imports the deck through the sidebar's button and waits for its preview.
async function importDeck(page: Page, layout = "ok") {
  const file = deckFile();
  await page.evaluate((answer) => window.__open.push(answer), file);
  await page.click(".office-side .office-import");
  await page.waitForSelector(`.presentation-workbench[data-layout=${layout}]`, { timeout: READY_MS });
}

const button = (page: Page, name: string) => page.getByRole("button", { name, exact: true });

describe.skipIf(!fakeEngineExe)("the office", () => {
  beforeAll(async () => {
    built = await buildHarness();
    server = await serveDirectory(path.join(built, "out"));
    browser = await chromium.launch({ executablePath: "/usr/bin/chromium", args: ["--no-sandbox", "--disable-gpu"] });
  });
  afterEach(async () => {
    for (const context of browser?.contexts() ?? []) await context.close();
    await Promise.all(homes.splice(0).map((home) => home.remove()));
    for (const folder of folders.splice(0)) rmSync(folder, { recursive: true, force: true });
  });
  afterAll(async () => {
    await browser?.close();
    await server?.close();
    if (built) rmSync(built, { recursive: true, force: true });
  });

  it("imports a deck, shows its exact preview, and saves an edit as a version on its base revision", async () => {
    const { page, home } = await openOffice();
    await importDeck(page);
    expect(paramsOf(home, "presentation.import")).toHaveLength(1);
    const frame = page.frameLocator(".presentation-frame");
    await expect.poll(() => frame.locator(".slide.is-active h1").textContent()).toBe("We launch in May");
    expect(await page.getAttribute(".presentation-frame", "sandbox")).toBe("allow-scripts allow-modals");
    expect(await page.locator(".office-card").count()).toBe(1);
    expect(await button(page, "Save version").isDisabled()).toBe(true);

    await page.getByLabel("Takeaway title").fill("We launch in June");
    await expect.poll(() => paramsOf(home, "presentation.render").length).toBe(1);
    await page.waitForSelector(".presentation-workbench[data-layout=ok][data-dirty=true]");
    await expect.poll(() => frame.locator(".slide.is-active h1").textContent()).toBe("We launch in June");
    expect(await page.textContent(".presentation-saved-state")).toBe("unsaved");
    const imported = (await page.evaluate(() => window.__office.getSnapshot().work?.details.revisionId)) as string;
    await button(page, "Save version").click();
    await page.waitForSelector(".presentation-workbench[data-dirty=false][data-layout=ok]");
    const update = paramsOf(home, "presentation.update")[0]!;
    expect(update.baseRevisionId).toBe(imported);
    expect((update.project as typeof DECK).slides[0]!.takeawayTitle).toBe("We launch in June");
    expect(update.project).not.toHaveProperty("theme");
    expect(await page.textContent(".presentation-saved-state")).toBe("saved");
  });

  it("shows the revision-changed text when someone saved first", async () => {
    const { page } = await openOffice({ staleUpdates: 1 });
    await importDeck(page);
    await page.click(".presentation-rail-actions >> text=Add slide");
    await page.waitForSelector(".presentation-workbench[data-layout=ok][data-dirty=true]", { timeout: READY_MS });
    await button(page, "Save version").click();
    await page.waitForSelector(".office-error");
    expect(await page.textContent(".office-error")).toBe("This presentation changed while Desktop was preparing the preview. Reload the latest revision and try again.");
    expect(await page.getAttribute(".presentation-workbench", "data-dirty")).toBe("true");
  });

  it("keeps saving, checking and every export closed while the slides are still measuring", async () => {
    const { page } = await openOffice({ layout: "pending" });
    await importDeck(page, "unchecked");
    await page.getByLabel("Deck title").fill("Launch plan B");
    await page.waitForSelector(".presentation-workbench[data-dirty=true]");
    await expect.poll(() => page.locator(".presentation-frame").count()).toBe(1);
    for (const name of ["Save version", "Check integrity", "JSON", "HTML", "Verified PDF", "Editable PPTX"]) expect(await button(page, name).isDisabled()).toBe(true);
    expect(await page.textContent(".presentation-rendering")).toBe("Rendering exact preview…");
  });

  it("lets a deck whose check asks for revision out as JSON only", async () => {
    const { page, home } = await openOffice({ report: "revise", narrative: [{ severity: "warning", code: "PRESENTATION_NARRATIVE_DUPLICATE_BODY", path: "slides/s2" }] });
    await importDeck(page);
    await button(page, "Check integrity").click();
    await page.waitForSelector("text=1 content-quality issue(s) need revision");
    expect(await button(page, "Editable PPTX").isDisabled()).toBe(true);
    expect(await button(page, "JSON").isDisabled()).toBe(false);
    await page.click("text=Body repeats the claim");
    expect(await page.getAttribute(".presentation-rail-slide[aria-current=true]", "data-slide-id")).toBe("s2");
    const destination = path.join(folders[0]!, "launch-out.json");
    await page.evaluate((answer) => window.__save.push(answer), destination);
    await button(page, "JSON").click();
    await expect.poll(() => paramsOf(home, "presentation.export").length).toBe(1);
    expect(paramsOf(home, "presentation.export")[0]).toMatchObject({ format: "json", destinationPath: destination });
    await page.waitForSelector(".presentation-receipt");
  });

  it("shows a slide whose layout fails and takes the person to it", async () => {
    const details = JSON.stringify([{ code: "LAYOUT_CONTENT_OVERFLOW", blockId: "b2", overflowPx: 18, axis: "y" }]);
    const { page } = await openOffice({ layout: "fail", failSlide: 2, details });
    await importDeck(page, "issues");
    expect(await page.textContent(".presentation-layout-panel strong")).toBe("Slides needing adjustment: 1");
    await page.click("text=Slide 2 · Content is clipped");
    expect(await page.getAttribute(".presentation-rail-slide[aria-current=true]", "data-slide-id")).toBe("s2");
    expect(await page.getAttribute(".presentation-block-editor", "data-block-id")).toBe("b2");
    await page.click("text=Technical details");
    expect(await page.textContent(".presentation-layout-panel li")).toBe("#2 · LAYOUT_CONTENT_OVERFLOW · b2 · 18px y");
    for (const name of ["Check integrity", "Editable PPTX"]) expect(await button(page, name).isDisabled()).toBe(true);
    if (SHOTS) await page.screenshot({ path: `${SHOTS}/legacy-office-layout-issue.png` });
  });

  it("asks before leaving unsaved slides", async () => {
    const { page } = await openOffice();
    await importDeck(page);
    await page.getByLabel("Deck title").fill("Changed");
    await page.waitForSelector(".presentation-workbench[data-dirty=true]");
    const answers = ["dismiss", "accept"];
    const asked: string[] = [];
    page.on("dialog", (dialog) => {
      asked.push(dialog.message());
      void (answers.shift() === "accept" ? dialog.accept() : dialog.dismiss());
    });
    await page.click(".harness-leave");
    expect(await page.getAttribute("main", "data-left")).toBe("false");
    await page.click(".harness-leave");
    await page.waitForSelector("main[data-left=true]");
    expect(asked).toEqual(["The current presentation has unsaved changes. Discard them and leave?", "The current presentation has unsaved changes. Discard them and leave?"]);
  });

  it("keeps a company Space's deliverables closed", async () => {
    const { page, home } = await openOffice({ samples: true }, false);
    expect(await page.textContent(".office-side, .office-standin")).toContain("Company Spaces do not expose machine-global automations or deliverables yet.");
    await page.evaluate(() => window.__office.importDeliverable());
    expect(await page.textContent(".office-error")).toBe("Local deliverables open only in Personal Space to keep company data isolated.");
    expect(paramsOf(home, "artifact.import")).toHaveLength(0);
  });

  it("opens a spreadsheet in the artifact workbench and saves a verified copy as a new file", async () => {
    const { page, home } = await openOffice({ samples: true });
    await page.click(".office-card >> text=Budget");
    await page.waitForSelector(".artifact-workbench");
    expect(await page.textContent(".artifact-head")).toContain("Spreadsheet · CSV");
    await button(page, "Check integrity").click();
    await page.waitForSelector(".artifact-verified >> text=Verified");
    const dir = mkdtempSync(path.join(os.tmpdir(), "tavo-office-out-"));
    folders.push(dir);
    await page.evaluate((answer) => window.__save.push(answer), path.join(dir, "Budget.csv"));
    await button(page, "Save verified copy").click();
    await page.waitForSelector(".artifact-receipt");
    expect(await page.evaluate(() => window.__saveOptions)).toEqual([{ title: "Save verified copy", defaultPath: "Budget.csv", filters: [{ name: "CSV · Same format · byte-identical", extensions: ["csv"] }] }]);
    expect(paramsOf(home, "artifact.validate")).toHaveLength(1);
  });
});
