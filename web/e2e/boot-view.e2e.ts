// The Workspace boot view in Chinese, in both themes, with a screenshot of
// each kept under test-results/ for checking the glyphs by eye.
import { mkdirSync } from "node:fs";
import path from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { startShellHarness, type ShellHarness } from "./support/shellPage";

const SCREENSHOTS = path.resolve(import.meta.dirname, "../test-results");

let harness: ShellHarness;
beforeAll(async () => {
  harness = await startShellHarness();
});
afterAll(() => harness?.close());

describe("Workspace boot view", () => {
  it.each([
    ["zh-CN", "light", "无法启动本机引擎。请检查安装包的架构和系统提示。反馈此故障时请附上此诊断代码。", "重新连接"],
    ["zh-TW", "dark", "無法啟動本機引擎。請檢查安裝程式的架構和系統訊息。回報這個故障時請附上此診斷代碼。", "重新連線"],
  ] as const)("shows a failed start in %s (%s) with the shared product mark", async (locale, colorScheme, status, button) => {
    const page = await harness.open({
      locale,
      colorScheme,
      script: { workspace_connection: { reject: "Cannot start Workspace Core" } },
    });
    const boot = page.locator(".workspace-boot");
    await boot.locator("button", { hasText: button }).waitFor();
    expect(await boot.locator("[role=status]").textContent()).toBe(status);
    const mark = await boot.locator("img.workspace-boot-mark").evaluate((image: HTMLImageElement) => ({
      drawn: decodeURIComponent(image.src).includes("<title>Tavo gateway mark</title>"),
      size: [image.width, image.height],
      hidden: image.getAttribute("aria-hidden"),
    }));
    expect(mark).toEqual({ drawn: true, size: [48, 48], hidden: "true" });
    mkdirSync(SCREENSHOTS, { recursive: true });
    await page.screenshot({ path: path.join(SCREENSHOTS, `boot-view-${locale}-${colorScheme}.png`) });
  });
});
