// A desktop update in the real window: the page checks a loopback HTTPS
// manifest through the test build's endpoint seam and downloads the signed
// image with progress events; a tampered image is refused; and the update
// controller, driven from the settings page, installs over a test image.
import assert from "node:assert/strict";
import { mkdirSync, readFileSync, readdirSync, statSync, writeFileSync } from "node:fs";
import path from "node:path";
import { after, before, describe, test } from "node:test";

import { startUpdateServer } from "./https_servers.mjs";
import { appBesideEngine, Driver, makeHome, pageCall } from "./webdriver.mjs";

describe("desktop update in the real window", () => {
  let home;
  let driver;
  let server;
  let image;
  const newImage = Buffer.from(`#!/bin/sh\necho tavo 9.9.9\n${"x".repeat(200_000)}\n`);

  before(async () => {
    home = makeHome();
    server = await startUpdateServer(path.join(home.home, "update"));
    const release = path.join(server.served, "Tavo-9.9.9.AppImage");
    writeFileSync(release, newImage);
    writeFileSync(path.join(server.served, "latest.json"), JSON.stringify({
      version: "9.9.9",
      notes: "A test release",
      pub_date: "2026-12-01T00:00:00Z",
      platforms: { "linux-x86_64": { url: `${server.base}/Tavo-9.9.9.AppImage`, signature: server.sign(release) } },
    }));
    image = path.join(home.home, "Applications", "Tavo.AppImage");
    mkdirSync(path.dirname(image), { recursive: true });
    writeFileSync(image, "old image\n", { mode: 0o755 });

    // Beside the fake engine, so the Workspace interface loads.
    const app = appBesideEngine(home, {});

    driver = await Driver.start({ ...home.env, ...server.env, APPIMAGE: image });
    await driver.newSession([], app);
    await driver.waitFor(async () => (await driver.execute("return !!window.__TAVO_DESKTOP__")) === true, "the bridge");
  });

  after(async () => {
    await driver?.stop();
    server?.stop();
    await home?.remove();
  });

  test("finds the release and downloads and verifies it with progress events", async () => {
    const outcome = await pageCall(driver, `
      const target = await tavo.invoke("desktop_updater_target");
      const update = await tavo.invoke("desktop_check_update");
      const events = [];
      const onEvent = tavo.transformCallback((event) => events.push(event.event === "Progress" ? event.data.chunkLength : event.event));
      await tavo.invoke("plugin:updater|download", { rid: update.rid, onEvent });
      await tavo.invoke("plugin:resources|close", { rid: update.rid });
      return { target, version: update.version, current: update.currentVersion, notes: update.body, events };`);
    assert.equal(outcome.thrown, undefined, outcome.thrown);
    assert.equal(outcome.target, null);
    assert.deepEqual([outcome.version, outcome.current, outcome.notes], ["9.9.9", "1.2.1", "A test release"]);
    assert.equal(outcome.events[0], "Started");
    assert.equal(outcome.events.at(-1), "Finished");
    const received = outcome.events.filter((event) => typeof event === "number").reduce((sum, n) => sum + n, 0);
    assert.equal(received, newImage.length);
    // Closed without installing: the running image stays as it was, and the
    // download went with the update.
    assert.equal(readFileSync(image, "utf8"), "old image\n");
    assert.deepEqual(readdirSync(path.dirname(image)), ["Tavo.AppImage"]);
  });

  test("refuses an image whose signature does not verify, and keeps the installed one", async () => {
    const installed = readFileSync(image);
    const served = path.join(home.home, "update", "served", "Tavo-9.9.9.AppImage");
    writeFileSync(served, Buffer.concat([newImage, Buffer.from("tampered")]));
    const outcome = await pageCall(driver, `
      const update = await tavo.invoke("desktop_check_update");
      try {
        await tavo.invoke("plugin:updater|download", { rid: update.rid, onEvent: tavo.transformCallback(() => {}) });
        return { downloaded: true };
      } catch (error) {
        return { error: String(error) };
      } finally {
        await tavo.invoke("plugin:resources|close", { rid: update.rid });
      }`);
    assert.match(outcome.error ?? "", /signature|verif/i);
    assert.deepEqual(readFileSync(image), installed);
    writeFileSync(served, newImage);
  });

  // Last: the restart ends this application run.
  test("the settings page checks, downloads and installs the update over the test image", async () => {
    const clickButton = (text) =>
      driver.execute(
        `const button = [...document.querySelectorAll(".settings-dialog button")].find((b) => b.textContent === arguments[0] && !b.disabled);
         if (button) button.click();
         return Boolean(button);`,
        [text],
      );
    const title = () => driver.execute(`return document.querySelector(".settings-update-card h3")?.textContent ?? ""`);
    await driver.waitFor(() => driver.execute(`return document.querySelector(".main-header button[aria-label='Settings']") !== null`), "the main screen");
    await driver.execute(`document.querySelector(".main-header button[aria-label='Settings']").click();`);
    await driver.waitFor(() => driver.execute(`return document.querySelector(".settings-frame") !== null`), "the settings dialog");
    await driver.execute(`[...document.querySelectorAll(".settings-nav-item")].find((item) => item.textContent.includes("Software updates")).click();`);
    await driver.waitFor(() => clickButton("Check for updates"), "the check button");
    await driver.waitFor(async () => (await title()) === "Tavo 9.9.9 is available", "the offered version");
    assert.ok(await clickButton("Download update"));
    await driver.waitFor(async () => (await title()) === "Update ready", "the verified download");
    assert.equal(readFileSync(image, "utf8"), "old image\n");
    assert.ok(await clickButton("Restart now"));
    await driver.waitFor(() => readFileSync(image).equals(newImage), "the installed image", 20000);
    assert.ok(statSync(image).mode & 0o100, "the installed image is executable");
  });
});
