import { Component, type ErrorInfo, type ReactNode } from "react";
import { recordRendererFailure } from "../native/crashCommands";
import { rendererReady } from "../native/shellCommands";
import { componentNamesFromStack } from "./componentStack";
import { CRASH_DRAFT_UPDATED_EVENT, setRendererState } from "../crash/rendererState";
import { pageIsLeaving } from "./pageLeaving";
import { RendererRecoveryCard } from "./RendererRecoveryCard";

interface BoundaryState {
  readonly failed: boolean;
}

function errorName(error: unknown): string {
  const name = error instanceof Error ? error.name : "";
  return typeof name === "string" && name !== "" ? name : "Error";
}

/** Shows the recovery card in place of a subtree that failed to render; stays failed until reload. */
export class RendererErrorBoundary extends Component<{ readonly children: ReactNode }, BoundaryState> {
  override state: BoundaryState = { failed: false };
  // Several descendants may fail in one render; the failure is reported once.
  private reported = false;

  static getDerivedStateFromError(): BoundaryState {
    return { failed: true };
  }

  override componentDidCatch(error: unknown, info: ErrorInfo): void {
    // A module load cut short by a reload fails here too; that is no crash.
    if (this.reported || pageIsLeaving()) return;
    this.reported = true;
    setRendererState("recovery");
    rendererReady().catch(() => {});
    recordRendererFailure(errorName(error), componentNamesFromStack(info.componentStack))
      .catch(() => {})
      .finally(() => window.dispatchEvent(new Event(CRASH_DRAFT_UPDATED_EVENT)));
  }

  override render(): ReactNode {
    return this.state.failed ? <RendererRecoveryCard /> : this.props.children;
  }
}
