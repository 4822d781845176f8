import { useSyncExternalStore } from "react";
import type { CollaborationModel } from "./CollaborationModel";
import type { CollaborationViewState } from "./collaborationState";

export function useCollaborationState(model: CollaborationModel): CollaborationViewState {
  return useSyncExternalStore(model.subscribe, model.getSnapshot, model.getSnapshot);
}
