import { CrashConsentDialog } from "../crash/CrashConsentDialog";
import { DesktopEntrySwitch } from "./DesktopEntrySwitch";
import { RendererErrorBoundary } from "./RendererErrorBoundary";
import { RendererReadyReporter } from "./RendererReadyReporter";
import { useFollowThemeMode } from "../theme/useFollowThemeMode";

/**
 * The crash dialog stays outside the error boundary so a failing interface
 * never hides it. Effects run children first and siblings in order, so the
 * desktop hears pending_crash_report, workspace_entry_mode, renderer_ready.
 */
export function ShellRoot() {
  useFollowThemeMode();
  return (
    <>
      <CrashConsentDialog />
      <RendererErrorBoundary>
        <RendererReadyReporter>
          <DesktopEntrySwitch />
        </RendererReadyReporter>
      </RendererErrorBoundary>
    </>
  );
}
