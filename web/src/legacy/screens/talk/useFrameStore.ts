// A store read at most once a frame: a turn that streams hundreds of events
// a second re-renders its conversation once per painted frame, not once
// per event.
import { useEffect, useState } from "react";
import type { Store } from "../../../lib/store";

export function useFrameStore<T>(store: Store<T>): T {
  const [snapshot, setSnapshot] = useState(store.getSnapshot);
  useEffect(() => {
    let frame: number | null = null;
    const take = () => {
      frame = null;
      setSnapshot(store.getSnapshot());
    };
    const unsubscribe = store.subscribe(() => {
      frame ??= requestAnimationFrame(take);
    });
    take();
    return () => {
      unsubscribe();
      if (frame !== null) cancelAnimationFrame(frame);
    };
  }, [store]);
  return snapshot;
}
