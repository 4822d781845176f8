// The Workspace Core found or started from the page, with the fake engine
// installed beside the executable.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import path from "node:path";
import { test } from "node:test";

import { Driver, engineRecordOf, makeHome } from "./webdriver.mjs";

test("workspace_connection answers the started engine's connection", async () => {
  const home = makeHome();
  const driver = await Driver.start(home.env);
  const record = engineRecordOf(home.home);
  try {
    await driver.newSession();
    await driver.waitFor(async () => (await driver.execute("return document.readyState")) === "complete", "the page");
    assert.deepEqual(await driver.invoke("workspace_entry_mode"), { ok: true, value: "workspace" });
    const text = await driver.executeAsync(
      `const done = arguments[arguments.length - 1];
       window.__TAVO_DESKTOP__.invoke("workspace_connection", { clientLocale: "en" }).then((v) => done(JSON.stringify(v)), (e) => done("error: " + e));`,
    );
    const written = JSON.parse(readFileSync(record, "utf8"));
    assert.equal(
      text,
      JSON.stringify({
        port: written.port,
        token: written.token,
        instanceId: written.instanceId,
        root: path.join(home.home, ".tavo", "workspaces-v1"),
        syntheticOnly: false,
        executionMode: "workspace",
      }),
    );
    // A second call attaches to the same engine.
    const again = await driver.invoke("workspace_connection", { clientLocale: "en" });
    assert.equal(again.value.token, written.token);
    assert.deepEqual(await driver.invoke("workspace_connection", { clientLocale: "xx" }), {
      ok: false,
      error: "Invalid interface language",
      type: "string",
    });
  } finally {
    await driver.stop();
    await home.remove();
  }
});
