// A component whose code loads on first use, or earlier through `preload`.
// It is shown through state rather than a Suspense boundary: React holds back
// content revealed after a boundary's fallback for a while, and that wait
// would come on top of the load. Once loaded it renders at once, so a screen
// preloaded while idle never shows its fallback.

import { useEffect, useState, type ComponentType, type FunctionComponent, type ReactNode } from "react";

export interface DeferredComponent<P> extends FunctionComponent<P> {
  preload(): Promise<void>;
}

export function deferredComponent<P extends object>(
  load: () => Promise<ComponentType<P>>,
  fallback: (props: P) => ReactNode = () => null,
): DeferredComponent<P> {
  let loaded: ComponentType<P> | null = null;
  let loading: Promise<ComponentType<P>> | null = null;
  const ensureLoaded = () =>
    (loading ??= load().then(
      (component) => (loaded = component),
      (error: unknown) => {
        // A later use tries again.
        loading = null;
        throw error;
      },
    ));

  function Deferred(props: P) {
    const [Component, setComponent] = useState(() => loaded);
    useEffect(() => {
      if (Component) return;
      let live = true;
      ensureLoaded().then(
        (component) => live && setComponent(() => component),
        // Thrown while rendering, so the error boundary above sees it.
        (error: unknown) =>
          live &&
          setComponent(() => {
            throw error;
          }),
      );
      return () => {
        live = false;
      };
    }, [Component]);
    return Component ? <Component {...props} /> : fallback(props);
  }

  return Object.assign(Deferred, { preload: () => ensureLoaded().then(() => {}) });
}
