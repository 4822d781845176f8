// The older interface's main window. Until its zones and sidebars arrive it
// names the engine it is connected to: version and model route.

import type { LegacyLifecycle, LifecycleState } from "../../model/lifecycle";
import "./window.css";

export interface LegacyMainWindowProps {
  readonly lifecycle: LegacyLifecycle;
  readonly state: LifecycleState;
}

export function LegacyMainWindow({ state }: LegacyMainWindowProps) {
  const info = state.engineInfo;
  return (
    <main className="legacy-window" data-phase={state.phase}>
      <p className="legacy-window-engine">
        <span data-engine-version>{info?.version}</span>
        <span data-engine-route>{[info?.provider, info?.model].filter(Boolean).join(" · ")}</span>
      </p>
    </main>
  );
}
