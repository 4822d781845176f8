// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { applyAppearance, readAppearance, saveAppearance } from "./appearance";
import { fakeSystemScheme } from "../testing/systemScheme";
import { applyThemeMode, readThemeMode, saveThemeMode, watchThemeMode } from "./themeMode";

const root = document.documentElement;
const themeAttributes = () => [root.dataset.theme, root.dataset.themePreference, root.style.colorScheme];

beforeEach(() => localStorage.clear());
afterEach(() => vi.unstubAllGlobals());

describe("theme mode", () => {
  it.each([
    [null, "system"],
    ["light", "light"],
    ["dark", "dark"],
    ["Dark", "system"],
    ["sepia", "system"],
  ])("reads a stored %s as %s", (stored, expected) => {
    if (stored !== null) localStorage.setItem("tavo.theme", stored);
    expect(readThemeMode()).toBe(expected);
  });

  it("reads system when storage cannot be read, and ignores a failed write", () => {
    vi.stubGlobal("localStorage", {
      getItem: () => {
        throw new Error("disabled");
      },
      setItem: () => {
        throw new Error("disabled");
      },
    });
    expect(readThemeMode()).toBe("system");
    expect(() => saveThemeMode("dark")).not.toThrow();
  });

  it.each([
    ["system", true, "dark"],
    ["system", false, "light"],
    ["light", true, "light"],
    ["dark", false, "dark"],
  ] as const)("applies %s with a dark system %s as %s", (mode, dark, resolved) => {
    fakeSystemScheme(dark);
    expect(applyThemeMode(mode)).toBe(resolved);
    expect(themeAttributes()).toEqual([resolved, mode, resolved]);
  });

  it("resolves system to dark without a media-query service", () => {
    vi.stubGlobal("matchMedia", undefined);
    expect(applyThemeMode("system")).toBe("dark");
  });

  it.each([false, true])("follows the system scheme for system (older listener interface: %s)", (legacyListeners) => {
    const scheme = fakeSystemScheme(false, { legacyListeners });
    const stop = watchThemeMode("system");
    expect(root.dataset.theme).toBe("light");
    scheme.switchTo(true);
    expect(root.dataset.theme).toBe("dark");
    stop();
    expect(scheme.listeners.size).toBe(0);
  });

  it("stops following the system scheme once another mode is stored", () => {
    const scheme = fakeSystemScheme(false);
    const stop = watchThemeMode("system");
    saveThemeMode("light");
    applyThemeMode("light");
    scheme.switchTo(true);
    expect(root.dataset.theme).toBe("light");
    stop();
  });

  it("does not follow the system scheme for light", () => {
    const scheme = fakeSystemScheme(false);
    watchThemeMode("light")();
    scheme.switchTo(true);
    expect(root.dataset.theme).toBe("light");
    expect(scheme.listeners.size).toBe(0);
  });

  it("stores the mode", () => {
    saveThemeMode("dark");
    expect(localStorage.getItem("tavo.theme")).toBe("dark");
  });
});

describe("appearance", () => {
  it.each([
    [null, ["violet-glass", "standard", "standard"]],
    ['{"darkTheme": "obsidian", "motion": "fast"}', ["obsidian", "standard", "standard"]],
    ['{"darkTheme": "Obsidian", "transparency": "enhanced", "motion": "reduced"}', ["violet-glass", "enhanced", "reduced"]],
    ['{"transparency": "off", "motion": "off"}', ["violet-glass", "off", "off"]],
    ["{broken", ["violet-glass", "standard", "standard"]],
    ["[1, 2]", ["violet-glass", "standard", "standard"]],
    ['"obsidian"', ["violet-glass", "standard", "standard"]],
  ])("reads %s and sets the document attributes", (stored, [darkTheme, transparency, motion]) => {
    if (stored !== null) localStorage.setItem("tavo.violet-appearance.v1", stored);
    const appearance = readAppearance();
    expect(appearance).toEqual({ darkTheme, transparency, motion });
    applyAppearance(appearance);
    expect([root.dataset.visualTheme, root.dataset.transparency, root.dataset.motion]).toEqual([darkTheme, transparency, motion]);
  });

  it("stores the record as JSON and applies it", () => {
    saveAppearance({ darkTheme: "obsidian", transparency: "off", motion: "reduced" });
    expect(JSON.parse(localStorage.getItem("tavo.violet-appearance.v1")!)).toEqual({
      darkTheme: "obsidian",
      transparency: "off",
      motion: "reduced",
    });
    expect(root.dataset.visualTheme).toBe("obsidian");
  });
});
