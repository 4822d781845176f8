// Files dragged onto the window. The desktop's subscription settles later
// than a screen may unmount; a listener whose screen is gone is removed as
// soon as it arrives.

export type DropKind = "enter" | "over" | "drop" | "leave";

export interface WindowFileDrop {
  readonly kind: DropKind;
  readonly paths: readonly string[];
}

export type DropSubscribe = (handler: (drop: WindowFileDrop) => void) => Promise<() => Promise<void>>;

export function listenForDrops(subscribe: DropSubscribe, handler: (drop: WindowFileDrop) => void): () => void {
  let stopped = false;
  let unlisten: (() => Promise<void>) | null = null;
  subscribe((drop) => {
    if (!stopped) handler(drop);
  }).then(
    (stop) => {
      if (stopped) void stop();
      else unlisten = stop;
    },
    // Without the desktop's drop events, dropping simply does nothing.
    () => {},
  );
  return () => {
    stopped = true;
    if (unlisten) void unlisten();
  };
}
