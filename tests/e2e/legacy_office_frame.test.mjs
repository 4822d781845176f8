// The presentation preview's isolation in the real window: a deck page in a
// frame sandboxed like the workbench's ("allow-scripts allow-modals", no
// same origin) reaches neither the app page's document nor the desktop's
// command bridge, while the layout results it posts still arrive.
import assert from "node:assert/strict";
import { test } from "node:test";

import { makeHome, openApp } from "./webdriver.mjs";

const DECK = `<!doctype html><section class="slide" data-slide="1" data-slide-id="s1" data-layout-status="fail"
  data-layout-findings="LAYOUT_SAFE_AREA"><h1>Probe</h1></section><script>
var found = {};
try { found.parentDocument = typeof parent.document.body; } catch (e) { found.parentDocument = "blocked"; }
try { found.parentBridge = typeof parent.__TAVO_DESKTOP__; } catch (e) { found.parentBridge = "blocked"; }
found.ownBridge = typeof window.__TAVO_DESKTOP__;
found.handler = typeof (window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.tavo);
var slide = document.querySelector(".slide").dataset;
parent.postMessage({ type: "tavo-presentation-layout", found: found,
  slides: [{ layoutStatus: slide.layoutStatus, slide: slide.slide, layoutFindings: slide.layoutFindings }] }, "*");
</script>`;

test("a sandboxed deck reaches neither the page nor the bridge, and its layout results arrive", async () => {
  const home = makeHome();
  const driver = await openApp(home);
  try {
    assert.equal(await driver.execute("return typeof window.__TAVO_DESKTOP__"), "object");
    const message = await driver.executeAsync(
      `const [deck, done] = arguments;
       const frame = document.createElement("iframe");
       frame.setAttribute("sandbox", "allow-scripts allow-modals");
       frame.setAttribute("referrerpolicy", "no-referrer");
       window.addEventListener("message", (event) => {
         if (event.source === frame.contentWindow) done(event.data);
       });
       frame.srcdoc = deck;
       document.body.append(frame);`,
      [DECK],
    );
    assert.deepEqual(message.found, { parentDocument: "blocked", parentBridge: "blocked", ownBridge: "undefined", handler: "undefined" });
    assert.deepEqual(message.slides, [{ layoutStatus: "fail", slide: "1", layoutFindings: "LAYOUT_SAFE_AREA" }]);
  } finally {
    await driver.stop();
    await home.remove();
  }
});
