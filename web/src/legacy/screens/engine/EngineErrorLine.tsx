// The engine's error line above the ready window, such as a refused switch.

import type { LifecycleState } from "../../model/lifecycle";
import "./engine.css";

export function EngineErrorLine({ state }: { readonly state: LifecycleState }) {
  if (!state.errorText) return null;
  return (
    <p className="legacy-engine-error" role="alert">
      {state.errorText}
    </p>
  );
}
