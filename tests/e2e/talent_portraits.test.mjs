// Talent portraits from the embedded assets: the page fetches them from the
// application's own origin as WebP and the web view decodes them. A
// screenshot of the two shown together is kept under the build.
import assert from "node:assert/strict";
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";

import { exe, makeHome, openApp, pageCall } from "./webdriver.mjs";

const artifacts = process.env.TAVO_ARTIFACT_DIR ?? path.resolve(path.dirname(exe), "..", "artifacts");
const publicDir = path.resolve(import.meta.dirname, "..", "..", "web", "public");
const portraits = ["/avatars/talent/ledger-v1.webp", "/avatars/talent/v2/anthropologist.webp"];

let home;
let driver;

before(async () => {
  home = makeHome();
  driver = await openApp(home);
});

after(async () => {
  await driver?.stop();
  await home?.remove();
});

test("the page loads talent portraits from the embedded assets and decodes them", async () => {
  const answers = await pageCall(
    driver,
    `const shelf = document.createElement("div");
     shelf.id = "talent-portrait-shelf";
     shelf.style.cssText = "position:fixed;inset:0;display:flex;gap:24px;align-items:center;justify-content:center;background:#fff;z-index:99999";
     document.body.append(shelf);
     const loaded = [];
     for (const src of arguments[0]) {
       const response = await fetch(src);
       const bytes = (await response.arrayBuffer()).byteLength;
       const img = new Image();
       img.src = src;
       await img.decode();
       shelf.append(img);
       loaded.push([src, response.status, response.headers.get("content-type"), bytes, img.naturalWidth, img.naturalHeight]);
     }
     await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
     return loaded;`,
    [portraits],
  );
  assert.deepEqual(
    answers,
    portraits.map((src) => [src, 200, "image/webp", readFileSync(path.join(publicDir, src)).length, 192, 192]),
  );
  mkdirSync(artifacts, { recursive: true });
  writeFileSync(path.join(artifacts, "talent-portraits.png"), Buffer.from(await driver.screenshot(), "base64"));
});
