// A system colour scheme a test can switch, behind either listener interface
// of the dark-scheme media query.

import { vi } from "vitest";

export interface FakeSystemScheme {
  readonly listeners: Set<() => void>;
  switchTo(dark: boolean): void;
}

export function fakeSystemScheme(dark: boolean, { legacyListeners = false } = {}): FakeSystemScheme {
  const listeners = new Set<() => void>();
  const query = {
    get matches() {
      return dark;
    },
    addListener: (fn: () => void) => listeners.add(fn),
    removeListener: (fn: () => void) => listeners.delete(fn),
    ...(legacyListeners
      ? {}
      : {
          addEventListener: (_type: string, fn: () => void) => listeners.add(fn),
          removeEventListener: (_type: string, fn: () => void) => listeners.delete(fn),
        }),
  };
  vi.stubGlobal("matchMedia", () => query);
  return {
    listeners,
    switchTo(next: boolean) {
      dark = next;
      listeners.forEach((fn) => fn());
    },
  };
}
