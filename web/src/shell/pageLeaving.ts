// Whether the page has begun to go away (a reload, the window closing). Loads
// and requests still in flight then fail, and those failures are the page's
// departure, not faults: nothing may record them as a crash.

let leaving = false;

export function pageIsLeaving(): boolean {
  return leaving;
}

export function watchPageLeaving(target: Window): void {
  target.addEventListener("pagehide", (event) => {
    // A page kept for going back comes back with its work still valid.
    if (!event.persisted) leaving = true;
  });
  target.addEventListener("pageshow", () => {
    leaving = false;
  });
}
