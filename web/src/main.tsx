// The entry module: document settings first, then the shell.

import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { loadCatalogues } from "./i18n/catalogues";
import { currentLanguage } from "./i18n/languages";
import { applyAppearance, readAppearance } from "./theme/appearance";
import { installContextMenuPolicy } from "./shell/contextMenuPolicy";
import { watchPageLeaving } from "./shell/pageLeaving";
import { ShellRoot } from "./shell/ShellRoot";
import { applyThemeMode, readThemeMode } from "./theme/themeMode";
import "./styles.css";

applyThemeMode(readThemeMode());
applyAppearance(readAppearance());
installContextMenuPolicy(document);
watchPageLeaving(window);

const rootElement = document.getElementById("root");
if (!rootElement) throw new Error("Tavo renderer root is unavailable");
const root = createRoot(rootElement);

// The first screen's texts come from the catalogues; one that fails to load
// leaves its keys visible rather than holding the interface back.
void loadCatalogues(currentLanguage(), ["ws"])
  .catch(() => {})
  .then(() =>
    root.render(
      <StrictMode>
        <ShellRoot />
      </StrictMode>,
    ),
  );
