// @vitest-environment jsdom
import { afterEach, beforeAll, describe, expect, it } from "vitest";
import { loadCatalogues } from "../../../../i18n/catalogues";
import { renderDom, type Rendered } from "../../../../testing/renderDom";
import type { WorkspaceThemeSettings } from "../../../model/WorkspaceThemeSettings";
import { AppearancePage } from "./AppearancePage";

let rendered: Rendered | null = null;
beforeAll(() => loadCatalogues("zh-Hant"));
afterEach(async () => {
  await rendered?.unmount();
  rendered = null;
  localStorage.clear();
});

const snapshot = {
  preference: "system",
  settings: null,
  notice: "",
  appearance: { darkTheme: "violet-glass", transparency: "standard", motion: "standard" },
};
const theme = { subscribe: () => () => undefined, getSnapshot: () => snapshot } as unknown as WorkspaceThemeSettings;

describe("the language select", () => {
  it.each([
    ["zh-Hant", "zh-Hant", "繁體中文"],
    ["zh-Hans", "zh-Hans", "简体中文"],
    [null, "system", "跟隨系統"],
  ])("shows the stored choice %s", async (stored, value, shown) => {
    if (stored) localStorage.setItem("tavo.locale", stored);
    rendered = await renderDom(<AppearancePage theme={theme} />, { locale: "zh-Hant" });
    const select = rendered.container.querySelector<HTMLSelectElement>("select[aria-label='語言']")!;
    expect(select.value).toBe(value);
    expect(select.selectedOptions[0]?.textContent).toBe(shown);
  });
});
