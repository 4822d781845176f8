import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { startEntry } from "./boot";
import * as desktop from "./native/bridge";
import { PlaceholderScreen } from "./PlaceholderScreen";
import "./styles.css";

const rootElement = document.getElementById("root");
if (!rootElement) throw new Error("Tavo renderer root is unavailable");
const root = createRoot(rootElement);

void startEntry({
  desktop: desktop.isDesktopShell(),
  commands: desktop,
  render(state, onFirstCommit) {
    root.render(
      <StrictMode>
        <PlaceholderScreen state={state} onFirstCommit={onFirstCommit} />
      </StrictMode>,
    );
  },
});
