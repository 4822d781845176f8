// A screen module loaded the first time it is wanted. Unlike a Suspense
// boundary, the loaded screen shows as soon as it arrives: React holds back
// content that resolves just after its fallback for a fraction of a second.

import { useEffect, useState } from "react";

export interface ModuleLoader<T> {
  // Starts loading once; later calls share the same load.
  load(): Promise<T>;
  loaded(): T | null;
}

export function moduleLoader<T>(importer: () => Promise<T>): ModuleLoader<T> {
  let promise: Promise<T> | null = null;
  let value: T | null = null;
  return {
    load() {
      promise ??= importer().then(
        (module) => (value = module),
        (error: unknown) => {
          // A failed load may be retried on the next opening.
          promise = null;
          throw error;
        },
      );
      return promise;
    },
    loaded: () => value,
  };
}

/** The module once `wanted` has asked for it and it has arrived; null before. */
export function useLoadedModule<T>(loader: ModuleLoader<T>, wanted: boolean): T | null {
  const [module, setModule] = useState<T | null>(loader.loaded);
  useEffect(() => {
    if (!wanted || module) return;
    let current = true;
    loader.load().then(
      (loaded) => current && setModule(() => loaded),
      // The host's loading line stays; nothing else breaks.
      () => {},
    );
    return () => {
      current = false;
    };
  }, [loader, wanted, module]);
  return module;
}
