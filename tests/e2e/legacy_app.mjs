// Helpers for real windows of the older interface: reaching its settled
// lists, and closing it (the engine it started is retired through the
// desktop's own command, then the app and its home go).
import { readFileSync } from "node:fs";
import path from "node:path";

export async function closeLegacyApp(driver, home) {
  const record = path.join(home.home, ".tavo", "serve.json");
  try {
    const { pid } = JSON.parse(readFileSync(record, "utf8"));
    await driver.invoke("terminate_legacy_serve", { expectedPid: pid });
  } catch {
    // No engine was started.
  }
  await driver.stop();
  await home.remove();
}

// The older window's Space directory arrives a moment after its first view.
// It puts the Space switcher above the lists (and the Space's name above the
// settings sections) and pushes them down, so a click aimed before it is
// there lands on whatever was above its target.
export function waitForSpaceDirectory(driver, timeoutMs = 30000) {
  return driver.waitFor(() => driver.execute("return document.querySelector('.legacy-space-trigger') !== null"), "the Space switcher", timeoutMs);
}

const MAIN_CONTACT = '.legacy-contact[data-agent-ref="main"] .legacy-contact-open';

// Opens the main assistant's conversation from the older window's contact directory.
export async function openMainContact(driver, timeoutMs = 30000) {
  await waitForSpaceDirectory(driver, timeoutMs);
  await driver.waitFor(() => driver.execute("return document.querySelector(arguments[0]) !== null", [MAIN_CONTACT]), "the main assistant", timeoutMs);
  await driver.click(MAIN_CONTACT);
}
