// Holds back leaving a settings page that has an unsaved draft until the user
// agrees to discard it. A confirmation remembers where it was asked, so one
// that outlived a change of workspace, generation or page is refused.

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

export class UnsavedChangesGuard {
  private dirty = false;
  private pending: PendingConfirmation | null = null;
  private readonly listeners = new Set<() => void>();

  constructor(
    private readonly readContext: () => GuardContext,
    private readonly commit: (action: SettingsAction) => void,
  ) {}

  get isDirty(): boolean {
    return this.dirty;
  }

  setDirty = (flag: boolean): void => {
    this.dirty = flag;
  };

  request = (action: SettingsAction): void => {
    if (this.pending) return;
    if (!this.dirty) {
      this.commit(Object.freeze({ ...action }));
      return;
    }
    this.publish(Object.freeze({ context: Object.freeze({ ...this.readContext() }), action: Object.freeze({ ...action }) }));
  };

  cancel = (): void => {
    if (this.pending) this.publish(null);
  };

  confirm = (): ConfirmOutcome => {
    const pending = this.pending;
    if (!pending) return "none";
    this.publish(null);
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

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  getSnapshot = (): PendingConfirmation | null => this.pending;

  private publish(next: PendingConfirmation | null): void {
    this.pending = next;
    for (const listener of [...this.listeners]) listener();
  }
}
