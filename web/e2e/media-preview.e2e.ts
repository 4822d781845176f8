// Media named in a message, previewed inline against the fake engine: the
// size and caption of each kind, the document card and its desktop commands,
// and the failure panels with their ways out.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { engineHome, fakeEngineExe, type EngineHome } from "./support/fakeEngine";
import { nativeCalls, startShellHarness, type ShellHarness } from "./support/shellPage";

const VIDEO = "a1".repeat(32);
const NOTES = "b2".repeat(32);

const REPLY = [
  "The recording and the notes:",
  "",
  "![clip](/w/clip.mp4)",
  "",
  "[meeting notes](/w/notes.md)",
  "",
  "![gone](/w/gone.png) ![linked](/w/link.png) ![far](/etc/far.png)",
].join("\n");

const SCENARIO = {
  capabilities: ["workspace.v1", "workspace.i18n.v1", "workspace.media.v1", "workspace.media.states.v1"],
  histories: {
    Tavo: [
      { role: "user", content: "Show me yesterday's material." },
      { role: "assistant", text: REPLY },
    ],
  },
  mediaPaths: {
    "/w/clip.mp4": { state: "ready", media: { id: VIDEO, mime: "video/mp4", bytes: 20_971_520 } },
    "/w/notes.md": { state: "ready", media: { id: NOTES, mime: "text/markdown", bytes: 300 } },
    "/w/link.png": { state: "failed", reason: "symlink" },
    "/etc/far.png": { state: "outside" },
  },
};

async function card(page: Page, name: string) {
  const found = page.locator(".media-card, .media-file-card").filter({ has: page.locator(".media-name, .media-file-name", { hasText: name }) });
  await found.waitFor();
  return found;
}

describe.skipIf(!fakeEngineExe)("Media previews in a message", () => {
  let harness: ShellHarness;
  let home: EngineHome;
  let page: Page;

  beforeAll(async () => {
    harness = await startShellHarness();
    home = engineHome(SCENARIO);
    const engine = await home.start();
    page = await harness.open({ script: { workspace_connection: { answer: engine.connection } } });
    await page.locator(".markdown-message").first().waitFor();
  });
  afterAll(async () => {
    await harness?.close();
    await home?.remove();
  });

  it("captions a video with its type and size, and offers Retry when the element cannot load it", async () => {
    const video = await card(page, "clip.mp4");
    expect(await video.locator(".media-caption .media-size").textContent()).toBe("MP4 · 20.0 MB");
    // This browser has no tavo-media scheme, so the element fails as it would on a broken file.
    await video.locator(".media-failure").waitFor();
    expect(await video.locator(".media-failure-title").textContent()).toBe("Couldn’t load video");
    expect(await video.locator(".media-failure-actions button:not(:disabled)").allTextContents()).toEqual(["Retry", "Show in folder"]);
  });

  it("shows a document as a card that opens and reveals through the desktop", async () => {
    const notes = await card(page, "notes.md");
    expect(await notes.locator(".media-file-badge").textContent()).toBe("MD");
    expect(await notes.locator(".media-size").textContent()).toBe("1 KB");
    await notes.getByRole("button", { name: "Open" }).click();
    await notes.getByRole("button", { name: "Show in folder" }).click();
    await page.waitForFunction(() => globalThis.__TAVO_NATIVE_MOCK__!.commands().includes("workspace_media_reveal"));
    const calls = (await nativeCalls(page)).filter((call) => call.command.startsWith("workspace_file_open") || call.command === "workspace_media_reveal");
    expect(calls).toEqual([
      { command: "workspace_file_open", args: { id: NOTES } },
      { command: "workspace_media_reveal", args: { id: NOTES } },
    ]);
  });

  it("explains each failure and offers only the ways out that fit it", async () => {
    const panels: Record<string, unknown> = {};
    for (const name of ["gone.png", "link.png", "far.png"]) {
      const shown = await card(page, name);
      await shown.locator(".media-failure").waitFor();
      panels[name] = {
        title: await shown.locator(".media-failure-title").textContent(),
        actions: await shown.locator(".media-failure-actions button:not(:disabled)").allTextContents(),
      };
    }
    expect(panels).toEqual({
      "gone.png": { title: "File moved or deleted", actions: ["Locate…"] },
      "link.png": { title: "Linked files cannot be previewed directly. Select the original file.", actions: ["Locate…"] },
      "far.png": { title: "Can’t show this here: the file isn’t in the workspace or a registered project.", actions: [] },
    });
    expect(await (await card(page, "gone.png")).locator(".media-failure-line").textContent()).toBe("Was at: /w/gone.png");
  });
});
