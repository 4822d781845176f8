// The base of every store a screen reads with useSyncExternalStore: one
// snapshot, replaced (never mutated) on change, and the listeners told after.

export type StoreListener = () => void;

/** A set of listeners; one that unsubscribes another while being told does not make it skip. */
export class Listeners {
  private readonly set = new Set<StoreListener>();

  get size(): number {
    return this.set.size;
  }

  add(listener: StoreListener): () => void {
    this.set.add(listener);
    return () => {
      this.set.delete(listener);
    };
  }

  notify(): void {
    for (const listener of [...this.set]) listener();
  }

  clear(): void {
    this.set.clear();
  }
}

export class Store<T> {
  private snapshot: T;
  private readonly listeners = new Listeners();

  constructor(initial: T) {
    this.snapshot = initial;
  }

  readonly getSnapshot = (): T => this.snapshot;

  readonly subscribe = (listener: StoreListener): (() => void) => {
    const remove = this.listeners.add(listener);
    if (this.listeners.size === 1) this.firstListenerCame();
    return () => {
      remove();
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

  /** Tells every listener; a store that tells others first extends it. */
  protected notify(): void {
    this.listeners.notify();
  }

  protected dropListeners(): void {
    this.listeners.clear();
  }

  /** Called when the first listener comes and when the last leaves, for stores that work only while watched. */
  protected firstListenerCame(): void {}

  protected lastListenerLeft(): void {}
}
