// The base of every store a screen reads with useSyncExternalStore: one
// snapshot, replaced (never mutated) on change, and the listeners told after.

export type StoreListener = () => void;

export class Store<T> {
  private snapshot: T;
  private readonly listeners = new Set<StoreListener>();

  constructor(initial: T) {
    this.snapshot = initial;
  }

  readonly getSnapshot = (): T => this.snapshot;

  readonly subscribe = (listener: StoreListener): (() => void) => {
    this.listeners.add(listener);
    return () => {
      this.listeners.delete(listener);
      if (this.listeners.size === 0) this.lastListenerLeft();
    };
  };

  protected get listenerCount(): number {
    return this.listeners.size;
  }

  /** Takes a new snapshot and tells every listener; the same one tells nobody. */
  protected setSnapshot(next: T): void {
    if (Object.is(next, this.snapshot)) return;
    this.snapshot = next;
    this.notify();
  }

  /** Tells every listener, for a store whose snapshot is read through other fields. */
  protected notify(): void {
    // A listener that unsubscribes another while being told must not skip it.
    for (const listener of [...this.listeners]) listener();
  }

  protected dropListeners(): void {
    this.listeners.clear();
  }

  /** Called when the last listener leaves, for stores that poll only while watched. */
  protected lastListenerLeft(): void {}
}
