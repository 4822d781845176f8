// The update notice in the real window: with it showing, the composer's
// "Send message" is still what lies at its centre, so the notice covers
// nothing the user works with. The check reads a loopback HTTPS manifest
// through the test build's endpoint seam. A screenshot is kept under the build.
import assert from "node:assert/strict";
import { mkdirSync, writeFileSync } from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";

import { startUpdateServer } from "./https_servers.mjs";
import { appBesideEngine, Driver, exe, makeHome } from "./webdriver.mjs";

const artifacts = process.env.TAVO_ARTIFACT_DIR ?? path.resolve(path.dirname(exe), "..", "artifacts");

let home;
let driver;
let server;

before(async () => {
  home = makeHome();
  server = await startUpdateServer(path.join(home.home, "update"));
  // Only the check runs: the manifest names an image that is never fetched.
  writeFileSync(path.join(server.served, "latest.json"), JSON.stringify({
    version: "9.9.9",
    notes: "A test release",
    pub_date: "2026-12-01T00:00:00Z",
    platforms: { "linux-x86_64": { url: `${server.base}/Tavo-9.9.9.AppImage`, signature: Buffer.from("unused").toString("base64") } },
  }));
  const app = appBesideEngine(home, {});
  driver = await Driver.start({ ...home.env, ...server.env });
  await driver.newSession([], app);
  await driver.waitFor(() => driver.execute(`return document.querySelector(".composer-send") !== null`), "the composer");
});

after(async () => {
  await driver?.stop();
  server?.stop();
  await home?.remove();
});

test("with the update notice showing, the centre of Send message is the button", async () => {
  // A check from the updates page finds the release; the notice shows once settings close.
  await driver.execute(`document.querySelector(".main-header button[aria-label='Settings']").click();`);
  await driver.waitFor(() => driver.execute(`return document.querySelector(".settings-frame") !== null`), "the settings dialog");
  await driver.execute(`[...document.querySelectorAll(".settings-nav-item")].find((item) => item.textContent.includes("Software updates")).click();`);
  await driver.waitFor(
    () =>
      driver.execute(`
        const button = [...document.querySelectorAll(".settings-dialog button")].find((b) => b.textContent === "Check for updates" && !b.disabled);
        if (button) button.click();
        return Boolean(button);`),
    "the check button",
  );
  await driver.waitFor(
    () => driver.execute(`return document.querySelector(".settings-update-card h3")?.textContent === "Tavo 9.9.9 is available"`),
    "the offered version",
  );
  await driver.pressKeys(Driver.ESCAPE);
  await driver.waitFor(() => driver.execute(`return document.querySelector(".settings-update-toast") !== null`), "the update notice");

  const atCentre = await driver.executeAsync(`
    const done = arguments[arguments.length - 1];
    requestAnimationFrame(() => requestAnimationFrame(() => {
      const send = document.querySelector(".composer-send");
      const box = send.getBoundingClientRect();
      const found = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
      done({ isSend: found !== null && send.contains(found), label: send.textContent });
    }));`);
  assert.deepEqual(atCentre, { isSend: true, label: "Send message" });
  mkdirSync(artifacts, { recursive: true });
  writeFileSync(path.join(artifacts, "update-toast.png"), Buffer.from(await driver.screenshot(), "base64"));
});
