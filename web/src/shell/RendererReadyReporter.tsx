import { useEffect, useRef, type ReactNode } from "react";
import { rendererReady } from "../native/shellCommands";
import { setRendererState } from "../crash/rendererState";

/** Reports readiness once, after the first commit of its children. */
export function RendererReadyReporter({ children }: { readonly children: ReactNode }) {
  const reported = useRef(false);
  useEffect(() => {
    // Development's double effects must not report twice.
    if (reported.current) return;
    reported.current = true;
    setRendererState("ready");
    rendererReady().catch(() => {});
  }, []);
  return children;
}
