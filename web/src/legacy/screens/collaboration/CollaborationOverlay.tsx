// The window's collaboration slot: the launcher in the brand block, and the
// overlay that replaces the window while open. Its code loads on first use,
// or earlier when the launcher is hovered or focused.

import type { EngineClient } from "../../engine";
import { collaborationOffered } from "../../model/collaboration/collaborationModels";
import type { WindowLocale } from "../../model/window/LegacyWindowModel";
import { deferredComponent } from "../../../ui/lazy/deferredComponent";
import { LAUNCHER_TEXTS } from "./launcherTexts";
import "./collaborationHost.css";

const LazyCollaboration = deferredComponent(
  () => import("./WorkspaceCollaboration").then((module) => module.default),
  ({ locale }) => (
    <p className="legacy-zone-loading" role="status">
      {LAUNCHER_TEXTS[locale === "zh" ? "zh" : "en"].loading}
    </p>
  ),
);

export interface CollaborationLauncherProps {
  readonly client: EngineClient;
  readonly locale: WindowLocale;
  readonly onOpen: () => void;
}

export function CollaborationLauncher({ client, locale, onOpen }: CollaborationLauncherProps) {
  if (!collaborationOffered(client)) return null;
  const preload = () => void LazyCollaboration.preload().catch(() => {});
  return (
    <button type="button" className="legacy-collab-launcher" onClick={onOpen} onMouseEnter={preload} onFocus={preload}>
      {LAUNCHER_TEXTS[locale].open}
    </button>
  );
}

export interface CollaborationOverlayProps {
  // None while the engine is disconnected.
  readonly client: EngineClient | null;
  readonly locale: WindowLocale;
  readonly onClose: () => void;
  readonly onSignIn: () => void;
}

export function CollaborationOverlay({ client, locale, onClose, onSignIn }: CollaborationOverlayProps) {
  const texts = LAUNCHER_TEXTS[locale];
  if (!client) {
    return (
      <div className="legacy-collab-disconnected" role="status">
        <p>{texts.disconnected}</p>
        <button type="button" className="ui-button" onClick={onClose}>
          {texts.back}
        </button>
      </div>
    );
  }
  return <LazyCollaboration client={client} locale={locale} onClose={onClose} onSignIn={onSignIn} />;
}
