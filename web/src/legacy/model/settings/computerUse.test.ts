import { describe, expect, it } from "vitest";
import { isComputerDirty, parseApps, readComputerSettings } from "./computerUse";

const settings = readComputerSettings({ mode: "click", apps: ["Chrome", "Feishu"], modeEditable: true, appsEditable: true, platform: "linux", backend: "at-spi", browser: {} })!;

describe("Computer Use's fields", () => {
  it.each([
    ["commas of both widths", "Chrome,微信，Feishu", ["Chrome", "微信", "Feishu"]],
    ["lines with blanks around names", "  Chrome \n\n Feishu\n", ["Chrome", "Feishu"]],
    ["only separators", "\n,，\n", []],
  ])("reads %s", (_name, text, apps) => {
    expect(parseApps(text)).toEqual(apps);
  });

  it.each([
    ["the stored list", "click", "Chrome\nFeishu", false],
    ["blank lines and trailing commas", "click", "Chrome\n\nFeishu,\n", false],
    ["the same names reordered", "click", "Feishu\nChrome", true],
    ["another mode", "full", "Chrome\nFeishu", true],
    ["a name more", "click", "Chrome\nFeishu\nWeChat", true],
  ])("%s is dirty: %s", (_name, mode, text, dirty) => {
    expect(isComputerDirty(settings, mode, text)).toBe(dirty);
  });
});
