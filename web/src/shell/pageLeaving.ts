// Whether the page has begun to go away (a reload, the window closing). Loads
// still in flight are stopped as the navigation starts, before the page is
// hidden, and fail; those failures are the page's departure, not faults, so
// nothing may record them as a crash.

// A departure nobody held back has stopped the page's loads within this time;
// a page still here after it was kept by something the event did not show.
const DEPARTURE_MS = 5000;

let hidden = false;
let lastUnload: { readonly event: Event; readonly at: number } | null = null;

export function pageIsLeaving(): boolean {
  if (hidden) return true;
  // Read now, after every listener has had its say on the event.
  return lastUnload !== null && !lastUnload.event.defaultPrevented && performance.now() - lastUnload.at < DEPARTURE_MS;
}

export function watchPageLeaving(target: Window): void {
  target.addEventListener("beforeunload", (event) => {
    lastUnload = { event, at: performance.now() };
  });
  target.addEventListener("pagehide", (event) => {
    // A page kept for going back comes back with its work still valid.
    if (!event.persisted) hidden = true;
  });
  target.addEventListener("pageshow", () => {
    hidden = false;
    lastUnload = null;
  });
}
