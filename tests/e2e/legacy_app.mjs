// Closing a real window of the older interface: the engine it started is
// retired through the desktop's own command, then the app and its home go.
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
