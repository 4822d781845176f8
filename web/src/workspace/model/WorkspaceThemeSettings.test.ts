// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { APPEARANCE_STORAGE_KEY } from "../../theme/appearance";
import { THEME_STORAGE_KEY } from "../../theme/themeMode";
import { THEME_NOTICE, WorkspaceThemeSettings, type ThemeModel } from "./WorkspaceThemeSettings";
import type { WorkspacePreferences } from "./workspaceSettings";

function fakeModel(initial: Partial<WorkspacePreferences> = {}) {
  let record: WorkspacePreferences = { theme: "system", revision: 1, ...initial };
  const model: ThemeModel & { failSave: boolean; failRead: boolean } = {
    failSave: false,
    failRead: false,
    preferences: vi.fn(async () => {
      if (model.failRead) throw new Error("lost");
      return record;
    }),
    savePreference: vi.fn(async (theme: string, expectedRevision: number) => {
      if (model.failSave) throw new Error("lost");
      expect(expectedRevision).toBe(record.revision);
      record = { ...record, theme, revision: record.revision + 1 };
      return record;
    }),
    saveDisplayPreference: vi.fn(async (executionDetails, collapseDetails) => (record = { ...record, executionDetails, collapseDetails })),
    saveTimingDiagnosticsPreference: vi.fn(async (flag: boolean) => (record = { ...record, alwaysShowTimingDiagnostics: flag })),
  };
  return model;
}

const settled = () => new Promise((resolve) => setTimeout(resolve, 0));

describe("WorkspaceThemeSettings", () => {
  let themes: WorkspaceThemeSettings[] = [];
  const make = async (model: ThemeModel) => {
    const theme = new WorkspaceThemeSettings(model);
    themes.push(theme);
    await settled();
    return theme;
  };
  beforeEach(() => localStorage.clear());
  afterEach(() => {
    themes.forEach((theme) => theme.dispose());
    themes = [];
  });

  it("takes the Core's theme, caches it and applies it", async () => {
    localStorage.setItem(THEME_STORAGE_KEY, "light");
    const theme = await make(fakeModel({ theme: "dark" }));
    expect(theme.getSnapshot().preference).toBe("dark");
    expect(localStorage.getItem(THEME_STORAGE_KEY)).toBe("dark");
    expect(document.documentElement.getAttribute("data-theme")).toBe("dark");
  });

  it("keeps the local cache and says so when the Core cannot be read", async () => {
    localStorage.setItem(THEME_STORAGE_KEY, "light");
    const model = fakeModel();
    model.failRead = true;
    const theme = await make(model);
    expect(theme.getSnapshot()).toMatchObject({ preference: "light", settings: null, notice: THEME_NOTICE.loadFailed });
    expect(await theme.change("dark")).toBe(false);
    expect(model.savePreference).not.toHaveBeenCalled();
  });

  it("Daylight saves the light mode and resets the dark theme; a failed Obsidian leaves it", async () => {
    localStorage.setItem(APPEARANCE_STORAGE_KEY, JSON.stringify({ darkTheme: "obsidian" }));
    const model = fakeModel();
    const theme = await make(model);
    expect(await theme.chooseTheme("daylight")).toBe(true);
    expect(theme.getSnapshot()).toMatchObject({ preference: "light", appearance: { darkTheme: "violet-glass" } });
    model.failSave = true;
    expect(await theme.chooseTheme("obsidian")).toBe(false);
    expect(theme.getSnapshot()).toMatchObject({ preference: "light", notice: THEME_NOTICE.saveUnknown, appearance: { darkTheme: "violet-glass" } });
    expect(model.savePreference).toHaveBeenCalledTimes(2);
  });

  it("read-only preferences refuse mode and display saves but appearance still changes", async () => {
    const model = fakeModel({ readOnly: true });
    const theme = await make(model);
    expect(await theme.change("dark")).toBe(false);
    expect(await theme.changeDetails("detailed", false)).toBe(false);
    theme.changeAppearance({ transparency: "off", motion: "reduced" });
    expect(document.documentElement.getAttribute("data-transparency")).toBe("off");
    expect(JSON.parse(localStorage.getItem(APPEARANCE_STORAGE_KEY)!)).toMatchObject({ transparency: "off", motion: "reduced" });
    expect(model.saveDisplayPreference).not.toHaveBeenCalled();
  });

  it("a failed display save sets its notice and is not resent", async () => {
    const model = fakeModel();
    model.saveDisplayPreference = vi.fn(async () => {
      throw new Error("lost");
    });
    const theme = await make(model);
    expect(await theme.changeDetails("detailed", true)).toBe(false);
    expect(theme.getSnapshot().notice).toBe(THEME_NOTICE.displayUnknown);
    expect(model.saveDisplayPreference).toHaveBeenCalledTimes(1);
  });
});
