// A real file drag from another program onto the main window.
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import { writeFileSync } from "node:fs";
import path from "node:path";
import { test } from "node:test";

import { Driver, makeHome } from "./webdriver.mjs";

const dragSource = process.env.TAVO_DRAG_SOURCE_EXE;

test("dropped files reach the page as paths and the page stays", { skip: !dragSource }, async () => {
  const home = makeHome();
  const driver = await Driver.start(home.env);
  let source;
  try {
    await driver.newSession();
    await driver.waitFor(async () => (await driver.execute("return document.readyState")) === "complete", "the page");
    await driver.executeAsync(`
      const done = arguments[arguments.length - 1];
      const tavo = window.__TAVO_DESKTOP__;
      window.drops = [];
      const record = tavo.transformCallback((m) => window.drops.push([m.event, m.payload.paths ?? null]));
      Promise.all(["tavo://drag-enter", "tavo://drag-drop"].map((event) =>
        tavo.invoke("plugin:event|listen", { event, handler: record }))).then(() => done(true));`);
    const files = ["first.txt", "second file.md"].map((name) => path.join(home.home, name));
    for (const f of files) writeFileSync(f, "x");
    source = spawn(dragSource, files, { stdio: ["ignore", "pipe", "ignore"] });
    await new Promise((resolve) => source.stdout.once("data", resolve));
    const rect = await driver.windowRect();
    const [x, y] = [rect.x + 300, rect.y + 300];
    execFileSync("xdotool", [
      "mousemove", "100", "100", "mousedown", "1", "sleep", "0.2", "mousemove", "130", "130", "sleep", "0.2",
      "mousemove", String(x), String(y), "sleep", "0.3", "mousemove", String(x + 10), String(y + 10), "sleep", "0.3", "mouseup", "1",
    ]);
    const drops = await driver.waitFor(async () => {
      const seen = await driver.execute("return window.drops");
      return seen.some(([event]) => event === "tavo://drag-drop") ? seen : null;
    }, "the drop");
    assert.deepEqual(drops.at(-1), ["tavo://drag-drop", files]);
    assert.deepEqual(drops[0], ["tavo://drag-enter", files]);
    assert.equal(await driver.url(), "tavo-app://localhost/index.html");
  } finally {
    source?.kill();
    await driver.stop();
    await home.remove();
  }
});
