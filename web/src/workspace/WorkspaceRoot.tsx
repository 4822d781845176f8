// The top of the Workspace interface: one connection controller for the
// life of the interface (the entry switch hands over the one it started, else
// the root makes its own), the boot view until a model is ready, then the
// loaded Workspace.

import { useEffect, useMemo, useRef, useState, useSyncExternalStore } from "react";
import { loadCoreMessages } from "../i18n/core-messages";
import { loadLegacyDictionary } from "../i18n/legacy-dictionary";
import { TranslationProvider } from "../i18n/TranslationContext";
import { useTranslation } from "../i18n/useTranslation";
import { WorkspaceBootView, type WorkspaceMode } from "./screens/boot/WorkspaceBootView";
import type { WorkspaceConnectionController } from "./model/connection/WorkspaceConnectionController";
import { WorkspaceScreen } from "./screens/main/WorkspaceScreen";
import { createWorkspaceConnection } from "./workspaceConnection";
import "./workspace.css";

export type { WorkspaceMode };

const CONNECTING_PHASES: ReadonlySet<string> = new Set(["connecting", "handshake", "loading"]);

export interface WorkspaceRootProps {
  readonly mode?: WorkspaceMode;
  // Already started for this mode; the root stops it when it unmounts.
  readonly connection?: WorkspaceConnectionController;
}

export default function WorkspaceRoot({ mode = "workspace", connection }: WorkspaceRootProps) {
  const { t, locale } = useTranslation();
  const controller = useMemo(() => connection ?? createWorkspaceConnection(mode), [connection, mode]);
  const view = useSyncExternalStore(controller.subscribe, controller.getSnapshot);
  // A stop that a remount of the same controller cancels: development's
  // double effects must not open a second connection.
  const pendingStop = useRef<{ controller: WorkspaceConnectionController; timer: ReturnType<typeof setTimeout> } | null>(null);

  useEffect(() => {
    if (pendingStop.current?.controller === controller) {
      clearTimeout(pendingStop.current.timer);
      pendingStop.current = null;
    } else if (controller.getSnapshot().attempt === 0) {
      void controller.start();
    }
    return () => {
      pendingStop.current = { controller, timer: setTimeout(() => controller.stop(), 0) };
    };
  }, [controller]);

  useEffect(() => {
    // Refusals show their Core catalogue text; a catalogue that fails to load leaves its keys.
    loadCoreMessages(locale).catch(() => {});
  }, [locale]);

  // A few shared texts (the skill prompt, "Technical details") live in the
  // translator's flat dictionary; its texts show once it has arrived. They
  // load once the connection's attempt has settled (after the screen it ends
  // on has been put up), so they never hold up the attempt's answers.
  const settled = !CONNECTING_PHASES.has(view.phase);
  const [, setDictionaryArrived] = useState(0);
  useEffect(() => {
    if (!settled) return;
    let current = true;
    loadLegacyDictionary(locale === "en" ? "en" : "zh").then(
      () => current && setDictionaryArrived((count) => count + 1),
      () => {},
    );
    return () => {
      current = false;
    };
  }, [locale, settled]);

  const reconnect = () => void controller.start();
  return (
    <TranslationProvider locale={locale} t={t}>
      <div data-workspace-mode={mode}>
        {view.model ? (
          <WorkspaceScreen
            model={view.model}
            root={view.root}
            mode={mode}
            disconnected={view.phase === "disconnected" ? t("ws.disconnected") : ""}
            onReconnect={reconnect}
          />
        ) : (
          <WorkspaceBootView view={view} mode={mode} onReconnect={reconnect} />
        )}
      </div>
    </TranslationProvider>
  );
}
