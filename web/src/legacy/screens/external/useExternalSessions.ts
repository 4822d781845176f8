// One coding-sessions model per engine client, listing again whenever the
// view is shown, the Space or the language changes.

import { useEffect, useRef, useState } from "react";
import type { EngineClient } from "../../engine";
import { createExternalSessions, externalShown } from "../../model/external/createExternalSessions";
import type { ExternalSessionsModel } from "../../model/external/ExternalSessionsModel";
import type { LegacyWindowModel, WindowState } from "../../model/window/LegacyWindowModel";

export { externalShown };

export function useExternalSessions(window: LegacyWindowModel, client: EngineClient, state: WindowState, t: (key: string) => string): ExternalSessionsModel {
  const text = useRef(t);
  text.current = t;
  const [model] = useState(() => createExternalSessions(window, (key) => text.current(key)));
  useEffect(() => {
    model.attach(client);
    return () => model.dispose();
  }, [model, client]);
  const shown = externalShown(state);
  const spaceId = window.activeSpaceId();
  useEffect(() => {
    if (shown) model.relist();
  }, [model, client, shown, spaceId, state.locale]);
  useEffect(() => {
    if (!shown || state.externalFocus === null) return;
    const focus = window.takeExternalFocus();
    if (focus !== null) model.focus(focus);
  }, [model, window, shown, state.externalFocus]);
  return model;
}
