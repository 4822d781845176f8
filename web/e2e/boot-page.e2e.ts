// The boot page's own recovery screen: shown at once when the entry module
// cannot load, after 9 s when it loads but never starts, never for a broken image.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { builtModule, nativeCommands, rendererState, startShellHarness, type OpenOptions, type ShellHarness } from "./support/shellPage";

let harness: ShellHarness;
beforeAll(async () => {
  harness = await startShellHarness();
});
afterAll(() => harness?.close());

const ENGLISH = {
  title: "Tavo could not start its interface",
  body: "Your sessions, projects, and model keys are safe. Reload the interface to try again.",
  reload: "Reload Tavo",
};
const CHINESE = { title: "Tavo 界面未能启动", body: "会话、项目和模型密钥都还在。请重新加载界面。", reload: "重新加载 Tavo" };

function entryModule(answer: { status: number; body: string }): OpenOptions["prepare"] {
  return async (context) => {
    await context.route(`**${builtModule("index")}`, (route) =>
      route.fulfill({ ...answer, contentType: "text/javascript" }),
    );
  };
}

const entryMissing = entryModule({ status: 404, body: "" });
const entryNeverStarts = entryModule({ status: 200, body: "export {};" });
// What the real entry does without a root element: theme applied, then a throw.
const entryThrowsAfterTheme = entryModule({
  status: 200,
  body: 'document.documentElement.setAttribute("data-theme", "light"); throw new Error("Tavo renderer root is unavailable");',
});

async function bootRecoveryScreen(page: Page) {
  return page.evaluate(() => {
    const screen = document.querySelector("#root > main[role=alert]") as HTMLElement | null;
    if (!screen) return null;
    const button = screen.querySelector("button")!;
    const mark = screen.querySelector("img")!;
    return {
      title: screen.querySelector("h1")?.textContent,
      body: screen.querySelector("p")?.textContent,
      reload: button.textContent,
      mark: [mark.getAttribute("src"), mark.getAttribute("alt"), mark.width, mark.height],
      surface: getComputedStyle(screen).backgroundColor,
      button: getComputedStyle(button).backgroundColor,
    };
  });
}

const LIGHT = { surface: "rgb(255, 253, 249)", button: "rgb(155, 44, 36)" };
const DARK = { surface: "rgb(26, 25, 23)", button: "rgb(192, 58, 51)" };

describe("boot page", () => {
  it.each([
    ["en-US", "light", ENGLISH, LIGHT],
    ["zh-CN", "dark", CHINESE, DARK],
    ["zh-TW", "light", CHINESE, LIGHT],
  ] as const)("recovers at once when the entry module is missing (%s, %s system)", async (locale, colorScheme, texts, colours) => {
    // The page clock never advances here: the recovery cannot come from the timer.
    const page = await harness.open({ locale, colorScheme, fakeClock: true, prepare: entryMissing });
    await page.waitForSelector("#root > main[role=alert]");
    expect(await bootRecoveryScreen(page)).toEqual({
      ...texts,
      mark: ["/tavo-mark.svg", "", 52, 52],
      ...colours,
    });
    expect(await rendererState(page)).toBe("recovery");
    expect(await nativeCommands(page)).toEqual([]);
  });

  it("recovers when the entry throws before rendering, in the light colours the document asks for under a dark system", async () => {
    const page = await harness.open({ colorScheme: "dark", prepare: entryThrowsAfterTheme });
    await page.waitForSelector("#root > main[role=alert]");
    expect(await bootRecoveryScreen(page)).toMatchObject({ ...ENGLISH, ...LIGHT });
  });

  it.each([
    ["en-US", ENGLISH],
    ["zh-CN", CHINESE],
  ] as const)("recovers after 9 s on the page clock when the entry never starts (%s)", async (locale, texts) => {
    const page = await harness.open({ locale, fakeClock: true, prepare: entryNeverStarts });
    expect(await rendererState(page)).toBe("booting");
    await page.clock.runFor(8_999);
    expect(await bootRecoveryScreen(page)).toBeNull();
    await page.clock.runFor(1);
    expect(await bootRecoveryScreen(page)).toMatchObject(texts);
    expect(await rendererState(page)).toBe("recovery");
  });

  it("does not recover because an image failed to load during boot", async () => {
    const page = await harness.open({ fakeClock: true, prepare: entryNeverStarts });
    const failed = await page.evaluate(
      () =>
        new Promise<boolean>((resolve) => {
          const image = document.createElement("img");
          image.onerror = () => resolve(true);
          image.onload = () => resolve(false);
          image.src = "/missing-picture.png";
          document.body.appendChild(image);
        }),
    );
    expect(failed).toBe(true);
    await page.clock.runFor(0);
    expect(await rendererState(page)).toBe("booting");
    expect(await bootRecoveryScreen(page)).toBeNull();
  });

  it("recovers from an error thrown while booting, and the reload button reloads", async () => {
    const page = await harness.open({ prepare: entryNeverStarts });
    await page.evaluate(() => setTimeout(() => Promise.reject(new Error("entry failed to start")), 0));
    await page.waitForSelector("#root > main[role=alert]");
    await Promise.all([page.waitForEvent("load"), page.click("#root > main[role=alert] button")]);
    expect(await rendererState(page)).toBe("booting");
  });
});
