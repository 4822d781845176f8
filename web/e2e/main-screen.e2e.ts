// The Workspace main screen against the fake engine: routes in the fragment,
// find in a conversation and export through the (mocked) save dialog.
import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { engineSuite } from "./support/engineSuite";
import { fakeEngineExe } from "./support/fakeEngine";
import { nativeCalls } from "./support/shellPage";
import type { MockScript } from "../src/testing/nativeMock";

// A desktop build that finds release 1.3.0 when it checks.
const UPDATE_FOUND: MockScript = {
  desktop_update_info: { answer: { arch: "x86_64", channel: "stable", desktop: "1.2.1", engine: "1.2.1", isolatedCandidate: false } },
  desktop_updater_target: { answer: null },
  desktop_check_update: { answer: { rid: 7, currentVersion: "1.2.1", version: "1.3.0", date: null, body: "Notes", rawJson: { version: "1.3.0" } } },
};

// Every control whose centre is covered by something else: none when nothing lies over them.
const coveredControls = (page: Page, selector: string) =>
  page.evaluate((controls) => {
    return [...document.querySelectorAll<HTMLElement>(controls)]
      .filter((control) => control.getClientRects().length > 0)
      .filter((control) => {
        const box = control.getBoundingClientRect();
        const top = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
        return !(top && control.contains(top));
      })
      .map((control) => control.getAttribute("aria-label") ?? control.textContent);
  }, selector);

async function loaded(page: Page): Promise<void> {
  await page.locator(".main-sidebar-name", { hasText: "Studio" }).waitFor();
  await page.locator("[data-find-bubble]").first().waitFor();
}

async function chooseMore(page: Page, item: string): Promise<void> {
  await page.locator(".main-header .main-more-button").click();
  await page.getByRole("menuitem", { name: item }).click();
}

describe.skipIf(!fakeEngineExe)("Workspace main screen", () => {
  const suite = engineSuite();

  // Each test gets its own engine: the engine remembers the selected colleague.
  const open = async (scenario: object = {}, locale?: string, script?: MockScript) => {
    const { page } = await suite.connect(scenario, { locale, script });
    return page;
  };

  it("follows the fragment and writes each route back in place", async () => {
    const page = await open();
    await loaded(page);
    const entries = await page.evaluate(() => history.length);

    await page.evaluate(() => (location.hash = "#/colleagues"));
    await page.waitForFunction(() => document.querySelector(".main-title")?.textContent === "Colleagues");
    await page.evaluate(() => (location.hash = "#workspace"));
    await page.waitForFunction(() => document.querySelector(".main-title")?.textContent === "Workspace");

    // Opening a colleague returns to the chat and drops the fragment without a new entry.
    const before = await page.evaluate(() => history.length);
    await page.locator(".roster-row", { hasText: "Mira" }).click();
    await page.waitForFunction(() => document.querySelector(".main-title")?.textContent === "Mira");
    expect(await page.evaluate(() => location.hash)).toBe("");
    expect(await page.evaluate(() => history.length)).toBe(before);
    expect(before).toBeGreaterThanOrEqual(entries);
    expect(await page.locator(".main-subtitle").textContent()).toBe("Colleague · codex");
  });

  // Only a real layout shows text cut off: at the default window the sidebar's
  // search hint and the Workspace menu's connection state read in full.
  it.each(["en-US", "zh-CN"])("fits the sidebar's search hint and connection state (%s)", async (locale) => {
    const page = await open({}, locale);
    await loaded(page);
    await page.locator(".roster-account").click();
    await page.locator(".roster-workspace-menu").waitFor();
    const fits = await page.evaluate(() => {
      const search = document.querySelector<HTMLInputElement>(".roster-search")!;
      const style = getComputedStyle(search);
      const context = document.createElement("canvas").getContext("2d")!;
      context.font = style.font;
      const room = search.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
      const state = document.querySelector<HTMLElement>(".roster-workspace-menu .roster-menu-text")!;
      return { hint: context.measureText(search.placeholder).width <= room, state: state.scrollWidth <= state.clientWidth, text: state.textContent };
    });
    expect(fits).toEqual({ hint: true, state: true, text: locale === "en-US" ? "Connected · This computer" : "已连接 · 这台电脑" });
  });

  it("switches Workspace and reaches the account settings from the sidebar's account area", async () => {
    const page = await open();
    await loaded(page);
    const account = page.getByRole("button", { name: "Workspace and account" });
    expect(await account.textContent()).toContain("Studio ⌃⌄");
    await account.click();
    const menu = page.getByRole("menu", { name: "Workspaces" });
    expect(await menu.getByRole("menuitem", { name: /New Workspace/ }).isDisabled()).toBe(true);
    await menu.getByText("Requires a Tavo account · Coming soon").waitFor();
    await menu.getByRole("menuitem", { name: "Research" }).click();
    await page.locator(".main-sidebar-name", { hasText: "Research" }).waitFor();
    expect(await account.textContent()).toContain("Research");

    await account.click();
    await page.getByRole("menuitem", { name: "Account & Sign-in" }).click();
    await page.locator(".settings-dialog .settings-page-title", { hasText: "Workspace" }).waitFor();
  });

  it("finds text across the conversation, wraps round, and selects the match", async () => {
    const page = await open();
    await loaded(page);
    await chooseMore(page, "Find in Conversation");
    const field = page.getByRole("searchbox", { name: "Find in Conversation" });
    expect(await field.evaluate((element) => element === document.activeElement)).toBe(true);

    // Typed key by key: each key must reach the field even while a match is selected.
    await field.pressSequentially("workspace");
    const status = page.locator(".main-find-status");
    await page.waitForFunction(() => document.querySelector(".main-find-status")?.textContent === "1 / 2");
    expect(await page.evaluate(() => document.getSelection()?.toString())).toBe("Workspace");
    await page.getByRole("button", { name: "Previous match" }).click();
    expect(await status.textContent()).toBe("2 / 2");
    await field.press("Enter");
    expect(await status.textContent()).toBe("1 / 2");

    // A literal dot: "." alone would match every character.
    await field.fill("Friday.");
    await page.waitForFunction(() => document.querySelector(".main-find-status")?.textContent === "1 / 1");
    await field.fill("away.Make");
    await page.waitForFunction(() => document.querySelector(".main-find-status")?.textContent === "0");
    expect(await page.getByRole("button", { name: "Next match" }).isDisabled()).toBe(true);

    await field.press("Escape");
    expect(await page.locator(".main-find").count()).toBe(0);
  });

  it("finds a message far outside the rows kept in the page and brings it into view", async () => {
    const history = Array.from({ length: 400 }, (_, i) =>
      i % 2 ? { role: "assistant", tools: [], text: `### Answer ${i}\n\nFrom **two** sources:\n\n- the ledger\n- the \`adjustments\` table` } : { role: "user", content: `Question ${i}` },
    );
    history[0] = { role: "user", content: "Where is the zebra ledger kept?" };
    const page = await open({ histories: { Tavo: history } });
    await page.locator(".transcript-bubble", { hasText: "Answer 399" }).waitFor();
    expect(await page.locator(".transcript [data-find-bubble]").count()).toBeLessThan(100);

    await chooseMore(page, "Find in Conversation");
    await page.getByRole("searchbox", { name: "Find in Conversation" }).fill("ZEBRA");
    await page.waitForFunction(() => document.getSelection()?.toString() === "zebra");
    expect(await page.locator(".main-find-status").textContent()).toBe("1 / 1");
    const shown = await page.evaluate(() => {
      const match = document.getSelection()!.getRangeAt(0).getBoundingClientRect();
      const area = document.querySelector(".main-scroll")!.getBoundingClientRect();
      return match.top >= area.top && match.bottom <= area.bottom;
    });
    expect(shown).toBe(true);
  });

  it("exports the conversation as Markdown through the save dialog", async () => {
    const page = await open();
    await loaded(page);
    await page.evaluate(() =>
      globalThis.__TAVO_NATIVE_MOCK__!.script("workspace_export_conversation", [{ answer: true }, { reject: "Save location changed" }]),
    );
    await chooseMore(page, "Export Conversation…");
    await page.locator(".toast-text", { hasText: "Conversation exported." }).waitFor();
    const call = (await nativeCalls(page)).find((entry) => entry.command === "workspace_export_conversation");
    expect(call?.args).toEqual({
      text:
        "# Tavo\n\n### You\n\nDraft the launch note for Friday.\n\n---\n\n" +
        "### Tavo\n\nHere is a first draft: Tavo Desktop now opens your Workspace straight away.\n\n---\n\n" +
        "### You\n\nMake it shorter.\n\n---\n\n### Tavo\n\nTavo Desktop opens your Workspace at once.\n",
    });
    await chooseMore(page, "Export Conversation…");
    await page.locator(".toast-text", { hasText: "Couldn’t export. Retry." }).waitFor();
  });

  it.each([
    [720, 480],
    [1100, 760],
  ])("keeps the composer and the header's controls clear of the toasts at %ix%i", async (width, height) => {
    const page = await open({}, "en-US", UPDATE_FOUND);
    await loaded(page);
    await page.setViewportSize({ width, height });
    // The update toast, from a check in settings.
    await page.locator(".main-header").getByRole("button", { name: "Settings", exact: true }).click();
    await page.locator(".settings-side nav").getByRole("button", { name: "Software updates" }).click();
    await page.getByRole("button", { name: "Check for updates" }).click();
    await page.locator(".settings-update-card h3", { hasText: "Tavo 1.3.0 is available" }).waitFor();
    await page.keyboard.press("Escape");
    await page.locator(".settings-update-toast").waitFor();
    // And a notice.
    await page.evaluate(() => globalThis.__TAVO_NATIVE_MOCK__!.script("workspace_export_conversation", { answer: true }));
    await chooseMore(page, "Export Conversation…");
    await page.locator(".toast-text", { hasText: "Conversation exported." }).waitFor();

    expect(await coveredControls(page, ".main-footer button, .main-footer textarea, .main-header button")).toEqual([]);
    const toastsShown = await page.evaluate(() =>
      [...document.querySelectorAll(".toast, .settings-update-toast")].map((toast) => {
        const box = toast.getBoundingClientRect();
        return box.top >= 0 && box.bottom <= innerHeight && box.height > 0;
      }),
    );
    expect(toastsShown).toEqual([true, true]);
  });

  it.each(["en-US", "zh-CN"])("keeps the title and a one-line composer with the Manage panel open at the default size (%s)", async (locale) => {
    const page = await open({ capabilities: ["workspace.v1", "workspace.i18n.v1", "workspace.native-session.v1"] }, locale);
    await loaded(page);
    const mira = page.locator(".roster-row", { hasText: "Mira" });
    await mira.click({ button: "right" });
    await page.locator(".roster-menu-item[data-item=rename]").click();
    const field = page.locator(".roster-rename-field");
    await field.fill("Mira Chen · Figures and quarterly reports analyst");
    await field.press("Enter");
    await page.locator(".roster-row", { hasText: "quarterly reports" }).click();
    await page.locator(".main-title", { hasText: "quarterly reports" }).waitFor();
    await page.keyboard.press("Control+i");
    await page.locator(".main-pane").waitFor();
    const room = await page.evaluate(() => {
      const title = document.querySelector<HTMLElement>(".main-title")!;
      const input = document.querySelector<HTMLElement>(".composer-input")!;
      return { title: title.clientWidth, full: title.scrollWidth, input: input.getBoundingClientRect().height };
    });
    expect(room.title).toBeGreaterThanOrEqual(Math.min(room.full, 200));
    expect(room.input).toBeLessThanOrEqual(34);
    expect(await coveredControls(page, ".main-header button")).toEqual([]);
  });

  it("names a group in the header, exports it with its speakers, and lands on it again after a reload", async () => {
    const page = await open({
      capabilities: ["workspace.v1", "workspace.i18n.v1", "workspace.local-channels.v1", "workspace.local-channels.peer.v1"],
    });
    await loaded(page);
    await page.locator(".roster-row", { hasText: "Launch crew" }).click();
    await page.waitForFunction(() => document.querySelector(".main-title")?.textContent === "Launch crew");
    expect(await page.locator(".main-subtitle").textContent()).toBe("Mira · Jun");

    await page.evaluate(() => globalThis.__TAVO_NATIVE_MOCK__!.script("workspace_export_conversation", { answer: true }));
    await chooseMore(page, "Export Conversation…");
    await page.locator(".toast-text", { hasText: "Conversation exported." }).waitFor();
    const call = (await nativeCalls(page)).find((entry) => entry.command === "workspace_export_conversation");
    const text = (call?.args as { text: string }).text;
    expect(text).toMatch(/^# Launch crew\n\n### You\n\nStatus check 1\n\n---\n\n### Jun\n\nStatus 1: on track\./);

    const hash = await page.evaluate(() => location.hash);
    await page.evaluate(() => history.replaceState(null, "", location.pathname));
    await page.reload();
    await page.waitForFunction(() => document.querySelector(".main-title")?.textContent === "Launch crew");
    expect(await page.evaluate(() => location.hash)).toBe(hash);
  });
});

