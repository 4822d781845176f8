// Runs work once the page has nothing more pressing to do; answers a cancel.
// Where the page has no idle callbacks, a timer after the current frames
// stands in for one.

const FALLBACK_DELAY_MS = 200;

export function whenIdle(work: () => void): () => void {
  if (typeof window.requestIdleCallback === "function") {
    const id = window.requestIdleCallback(() => work());
    return () => window.cancelIdleCallback(id);
  }
  const timer = setTimeout(work, FALLBACK_DELAY_MS);
  return () => clearTimeout(timer);
}
