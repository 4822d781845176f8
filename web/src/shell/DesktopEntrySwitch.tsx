import { useEffect, useRef, useState } from "react";
import { currentLanguage } from "../i18n/languages";
import { createTranslator } from "../i18n/translator";
import { workspaceEntryMode } from "../native/engineCommands";
import { EntryStatusScreen } from "./EntryStatusScreen";
import { openInterface, type OpenedInterface } from "./openInterface";

type Entry =
  | { readonly state: "opening" }
  | { readonly state: "failed" }
  | { readonly state: "unloadable"; readonly error: unknown }
  | { readonly state: "open"; readonly opened: OpenedInterface };

// The interface's module is rendered only once it has loaded, never through a
// lazy boundary: React holds back content revealed after a fallback has been
// shown, and that wait would come on top of the load. Answers null when the
// switch has gone by the time the mode is known: that answer is dropped.
async function openEntry(mounted: () => boolean): Promise<Entry | null> {
  let mode;
  try {
    mode = await workspaceEntryMode();
  } catch {
    return { state: "failed" };
  }
  if (!mounted()) return null;
  try {
    const opened = await openInterface(mode, mounted);
    return opened && { state: "open", opened };
  } catch (error) {
    return { state: "unloadable", error };
  }
}

/** Asks the desktop once which interface runs, then loads only that one. */
export function DesktopEntrySwitch() {
  const [entry, setEntry] = useState<Entry>({ state: "opening" });
  // Kept across development's double effects so the desktop is asked once and
  // one interface is opened; an outcome that comes after unmounting is dropped.
  const opening = useRef<Promise<void> | null>(null);
  const mounted = useRef(false);

  useEffect(() => {
    mounted.current = true;
    opening.current ??= openEntry(() => mounted.current).then((outcome) => {
      if (outcome === null) return;
      if (mounted.current) setEntry(outcome);
      else if (outcome.state === "open") outcome.opened.discard();
    });
    return () => {
      mounted.current = false;
    };
  }, []);

  // A module that cannot load reaches the error boundary.
  if (entry.state === "unloadable") throw entry.error;
  if (entry.state === "open") return entry.opened.element;
  const t = createTranslator(currentLanguage());
  return entry.state === "failed" ? (
    <EntryStatusScreen role="alert">{t("ws.boot.entryFailed")}</EntryStatusScreen>
  ) : (
    <EntryStatusScreen role="status">{t("ws.boot.opening")}</EntryStatusScreen>
  );
}
