// What the lifecycle asks of the window: to forget a connection's state, and
// to open settings (on "providers" when the engine needs credentials). Set
// when the root makes both, so a request made at the moment the engine
// becomes ready, before the window has drawn, still arrives.

import type { EngineLifecycle } from "../lifecycle";
import type { LegacyWindowModel } from "./LegacyWindowModel";

export function connectWindow(lifecycle: EngineLifecycle, model: LegacyWindowModel): void {
  lifecycle.hooks = {
    ...lifecycle.hooks,
    resetEngineState: () => model.resetEngineState(),
    openSettings: (section) => model.openSettingsOn(section),
  };
}
