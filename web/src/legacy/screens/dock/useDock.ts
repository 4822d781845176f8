// One dock for the window's life; it follows whichever engine client is current.
import { useEffect, useRef, useState } from "react";
import type { EngineClient } from "../../engine";
import type { DockModel } from "../../model/dock/DockModel";
import { createDockModel } from "../../model/dock/dockWiring";
import type { LegacyWindowModel } from "../../model/window/LegacyWindowModel";
import { useTalkModels } from "../talk/TalkContext";

export function useDock(window: LegacyWindowModel, client: EngineClient | null): DockModel {
  const talk = useTalkModels();
  const current = useRef(client);
  useEffect(() => {
    current.current = client;
  }, [client]);
  const [dock] = useState(() => createDockModel({ window, talk, client: () => current.current, confirm: (question) => globalThis.confirm(question) }));
  useEffect(() => {
    // The page's unload waits for confirmation while a tab holds unsaved changes.
    const onBeforeUnload = (event: BeforeUnloadEvent) => {
      if (!dock.anyDirty()) return;
      event.preventDefault();
      event.returnValue = "";
    };
    globalThis.addEventListener("beforeunload", onBeforeUnload);
    return () => globalThis.removeEventListener("beforeunload", onBeforeUnload);
  }, [dock]);
  return dock;
}
