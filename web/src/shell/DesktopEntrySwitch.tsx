import { lazy, Suspense, useEffect, useRef, useState } from "react";
import { currentLanguage } from "../i18n/languages";
import { createTranslator } from "../i18n/translator";
import { workspaceEntryMode, type WorkspaceEntryMode } from "../native/engineCommands";
import { EntryStatusScreen } from "./EntryStatusScreen";

const WorkspaceRoot = lazy(() => import("../workspace/WorkspaceLocalDev"));
const LegacyDesktopEntry = lazy(() => import("../legacy/LegacyDesktopEntry"));

/** Asks the desktop once which interface runs, then loads only that one. */
export function DesktopEntrySwitch() {
  const [mode, setMode] = useState<WorkspaceEntryMode | null>(null);
  const [failed, setFailed] = useState(false);
  // Kept across development's double effects so the desktop is asked once.
  const request = useRef<Promise<WorkspaceEntryMode> | null>(null);

  useEffect(() => {
    let mounted = true;
    request.current ??= workspaceEntryMode();
    request.current.then(
      (answer) => mounted && setMode(answer),
      () => mounted && setFailed(true),
    );
    return () => {
      mounted = false;
    };
  }, []);

  const t = createTranslator(currentLanguage());
  if (mode === null) {
    return failed ? (
      <EntryStatusScreen role="alert">{t("ws.boot.entryFailed")}</EntryStatusScreen>
    ) : (
      <EntryStatusScreen role="status">{t("ws.boot.opening")}</EntryStatusScreen>
    );
  }
  return (
    <Suspense fallback={<EntryStatusScreen role="status">{t("ws.boot.opening")}</EntryStatusScreen>}>
      {mode === "legacy" ? <LegacyDesktopEntry /> : <WorkspaceRoot mode={mode} />}
    </Suspense>
  );
}
