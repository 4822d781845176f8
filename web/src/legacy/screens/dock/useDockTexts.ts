// The dock's texts in the window's language.
import { useT } from "../../../i18n/TranslationContext";
import { DOCK_TEXTS, type DockTexts } from "../../model/dock/dockTexts";
import type { WorkbenchTool } from "../../model/dock/surfaceTabs";
import type { WindowLocale } from "../../model/window/LegacyWindowModel";
import { localTexts } from "../../model/window/localTexts";

export function useDockTexts(locale: WindowLocale): DockTexts {
  return localTexts(DOCK_TEXTS, locale);
}

export function useToolTitles(locale: WindowLocale): Readonly<Record<WorkbenchTool, string>> {
  const { t } = useT();
  return { agents: localTexts(DOCK_TEXTS, locale).agentsTitle, terminal: t("extensionTerminal"), browser: t("extensionBrowser"), files: t("extensionFiles") };
}
