import { useSyncExternalStore } from "react";
import type { LegacyWindowModel, WindowState } from "./LegacyWindowModel";

export function useWindowState(model: LegacyWindowModel): WindowState {
  return useSyncExternalStore(model.subscribe, model.getSnapshot);
}
