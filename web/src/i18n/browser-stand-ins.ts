// Browser stand-ins for tests that run outside a browser.

import { vi } from "vitest";

export interface FakeStorage {
  readonly values: Map<string, string>;
  readonly storage: Pick<Storage, "getItem" | "setItem">;
}

export function fakeStorage(initial: Record<string, string> = {}, failing: "read" | "write" | "none" = "none"): FakeStorage {
  const values = new Map(Object.entries(initial));
  return {
    values,
    storage: {
      getItem(key) {
        if (failing === "read") throw new Error("storage is disabled");
        return values.get(key) ?? null;
      },
      setItem(key, value) {
        if (failing === "write") throw new Error("quota exceeded");
        values.set(key, value);
      },
    },
  };
}

export interface BrowserStandIns {
  stored?: string;
  storageFails?: "read" | "write";
  languages?: readonly string[];
  language?: string;
}

/** Installs storage, navigator and window; undone by vi.unstubAllGlobals(). */
export function stubBrowser({ stored, storageFails, languages = [], language }: BrowserStandIns = {}) {
  const storage = fakeStorage(stored === undefined ? {} : { "tavo.locale": stored }, storageFails ?? "none");
  const events: CustomEvent[] = [];
  const target = new EventTarget();
  target.addEventListener("tavo:locale-changed", (event) => events.push(event as CustomEvent));
  vi.stubGlobal("localStorage", storage.storage);
  vi.stubGlobal("navigator", { languages, language });
  vi.stubGlobal("window", target);
  return { storage, events };
}
