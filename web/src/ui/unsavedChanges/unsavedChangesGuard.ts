// Holds back leaving a settings page that has an unsaved draft until the user
// agrees to discard it. A confirmation remembers where it was asked, so one
// that outlived a change of workspace, generation or page is refused.

import { Store } from "../../lib/store";

export type SettingsAction =
  | { readonly kind: "page"; readonly page: string }
  | { readonly kind: "scope"; readonly workspaceId: string }
  | { readonly kind: "skill"; readonly workspaceId: string }
  | { readonly kind: "close" };

export interface GuardContext {
  readonly workspaceId: string | null;
  readonly generation: string | null;
  readonly page: string;
}

export interface PendingConfirmation {
  readonly context: GuardContext;
  readonly action: SettingsAction;
}

export type ConfirmOutcome = "none" | "stale" | "committed";

// The snapshot is the confirmation waiting for the user, or null.
export class UnsavedChangesGuard extends Store<PendingConfirmation | null> {
  private dirty = false;

  constructor(
    private readonly readContext: () => GuardContext,
    private readonly commit: (action: SettingsAction) => void,
  ) {
    super(null);
  }

  get isDirty(): boolean {
    return this.dirty;
  }

  setDirty = (flag: boolean): void => {
    this.dirty = flag;
  };

  request = (action: SettingsAction): void => {
    if (this.getSnapshot()) return;
    if (!this.dirty) {
      this.commit(Object.freeze({ ...action }));
      return;
    }
    this.setSnapshot(Object.freeze({ context: Object.freeze({ ...this.readContext() }), action: Object.freeze({ ...action }) }));
  };

  cancel = (): void => {
    this.setSnapshot(null);
  };

  confirm = (): ConfirmOutcome => {
    const pending = this.getSnapshot();
    if (!pending) return "none";
    this.setSnapshot(null);
    const now = this.readContext();
    const same =
      now.workspaceId === pending.context.workspaceId &&
      now.generation === pending.context.generation &&
      now.page === pending.context.page;
    if (!same) return "stale";
    this.dirty = false;
    this.commit(pending.action);
    return "committed";
  };

}
