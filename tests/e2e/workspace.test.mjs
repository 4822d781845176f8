// The application as a person starts it, with the fake engine beside the
// executable: the Workspace interface connects and loads the Workspace. A
// screenshot of the loaded screen is kept under the build directory.
import assert from "node:assert/strict";
import { mkdirSync, writeFileSync } from "node:fs";
import path from "node:path";
import { test } from "node:test";

import { Driver, exe, makeHome } from "./webdriver.mjs";

// CTest names the directory; run by hand, it is the build directory's.
const artifacts = process.env.TAVO_ARTIFACT_DIR ?? path.resolve(path.dirname(exe), "..", "artifacts");

const loadedScreen = `
  const loaded = document.querySelector(".main-screen");
  if (!loaded) return null;
  return {
    title: loaded.querySelector(".main-sidebar-name")?.textContent,
    colleagues: [...loaded.querySelectorAll(".roster-row-name")].map((name) => name.textContent),
    messages: loaded.querySelectorAll("[data-find-bubble]").length,
    notice: loaded.querySelector(".main-banner") !== null,
  };`;

test("the application opens the loaded Workspace from the engine beside it", async () => {
  const home = makeHome();
  const driver = await Driver.start(home.env);
  try {
    await driver.newSession();
    const shown = await driver.waitFor(async () => {
      const screen = await driver.execute(loadedScreen);
      // The title, roster and history arrive from separate answers: wait for all.
      return screen?.title === "Studio" && screen.colleagues.length === 3 && screen.messages === 4 ? screen : null;
    }, "the loaded Workspace");
    assert.deepEqual(shown, { title: "Studio", colleagues: ["Tavo", "Jun", "Mira"], messages: 4, notice: false });

    // The screenshot is the last painted frame: let the loaded screen paint first.
    await driver.executeAsync(
      `const done = arguments[arguments.length - 1];
       requestAnimationFrame(() => requestAnimationFrame(() => done(true)));`,
    );
    const png = Buffer.from(await driver.screenshot(), "base64");
    assert.deepEqual([...png.subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
    mkdirSync(artifacts, { recursive: true });
    writeFileSync(path.join(artifacts, "workspace-loaded.png"), png);
  } finally {
    await driver.stop();
    await home.remove();
  }
});
