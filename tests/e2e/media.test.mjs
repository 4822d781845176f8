// Engine media in the page through the "tavo-media" scheme, with a copy of
// the application beside a scripted fake engine.
import assert from "node:assert/strict";
import { copyFileSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import path from "node:path";
import { test } from "node:test";

import { reportingServer } from "./loopback_servers.mjs";
import { Driver, exe, makeHome } from "./webdriver.mjs";

// A 3 x 2 PNG.
const png = Buffer.from(
  "iVBORw0KGgoAAAANSUhEUgAAAAMAAAACCAIAAAASFvFNAAAAEklEQVR4nGP4z8DAwMDAwMAAAAwWAQKU2wBfAAAAAElFTkSuQmCC",
  "base64",
);
const id = "ab".repeat(32);

// A web page that tries to read the item's bytes, as a page framed inside
// "main" (the browser pane's) could, and reports what it got.
const framedReader = (item) => `<script>
  const report = (what) => fetch("/report", { method: "POST", body: JSON.stringify(what) });
  fetch("tavo-media://localhost/${item}").then((r) => r.arrayBuffer()).then(
    (bytes) => report({ fetch: bytes.byteLength }), () => report({ fetch: "refused" }));
  const img = new Image();
  img.crossOrigin = "anonymous";
  img.onload = () => report({ crossorigin: "loaded" });
  img.onerror = () => report({ crossorigin: "refused" });
  img.src = "tavo-media://localhost/${item}";
</script>`;

test("an engine image renders from tavo-media only in the main window, and only our page reads its bytes", async () => {
  const home = makeHome();
  const app = path.join(home.home, "app");
  mkdirSync(app);
  copyFileSync(exe, path.join(app, "tavo-desktop"));
  copyFileSync(path.join(path.dirname(exe), "tavo"), path.join(app, "tavo"));
  writeFileSync(path.join(app, "image.png"), png);
  writeFileSync(path.join(app, "fake-engine-scenario.json"), JSON.stringify({ media: { [id]: { type: "image/png", file: "image.png" } } }));
  const driver = await Driver.start(home.env);
  const server = await reportingServer(framedReader(id));
  const load = `const done = arguments[arguments.length - 1];
    const img = new Image();
    img.onload = () => done([img.naturalWidth, img.naturalHeight]);
    img.onerror = () => done("failed");
    img.src = "tavo-media://localhost/" + arguments[0];`;
  try {
    await driver.newSession([], path.join(app, "tavo-desktop"));
    await driver.waitFor(async () => (await driver.execute("return document.readyState")) === "complete", "the page");
    assert.equal((await driver.invoke("workspace_connection", { clientLocale: "en" })).ok, true);
    assert.deepEqual(await driver.executeAsync(load, [id]), [3, 2]);
    assert.equal(await driver.executeAsync(load, ["cd".repeat(32)]), "failed");
    const ownRead = `const done = arguments[arguments.length - 1];
      fetch("tavo-media://localhost/" + arguments[0]).then((r) => r.arrayBuffer()).then((b) => done(b.byteLength), () => done("refused"));`;
    assert.equal(await driver.executeAsync(ownRead, [id]), png.length);
    await driver.execute(
      `const frame = document.createElement("iframe");
       frame.sandbox = "allow-scripts allow-forms allow-popups";
       frame.src = arguments[0];
       document.body.appendChild(frame);`,
      [`http://127.0.0.1:${server.port}/reader`],
    );
    await driver.waitFor(() => server.reports.length === 2, "the framed page's reports");
    assert.deepEqual(Object.assign({}, ...server.reports), { fetch: "refused", crossorigin: "refused" });

    const { handle } = await driver.newWindow();
    await driver.switchTo(handle);
    await driver.navigate("tavo-app://localhost/index.html");
    assert.equal(await driver.executeAsync(load, [id]), "failed");

    const requests = readFileSync(path.join(app, "fake-engine-media.jsonl"), "utf8").trim().split("\n").map((l) => JSON.parse(l));
    // Neither the framed page's requests nor the other window's reached the engine.
    assert.equal(requests.filter((r) => r.path === `/workspace-media/${id}`).length, 2);
    assert.match(requests[0].authorization, /^Bearer [0-9a-f]{64}$/);
  } finally {
    await driver.stop();
    server.close();
    await home.remove();
  }
});
