// Screens read the lifecycle's snapshot through this hook.

import { useSyncExternalStore } from "react";
import type { EngineLifecycle } from "./EngineLifecycle";
import type { LifecycleState } from "./lifecycleState";

export function useLifecycle(lifecycle: EngineLifecycle): LifecycleState {
  return useSyncExternalStore(lifecycle.subscribe, lifecycle.getSnapshot);
}
