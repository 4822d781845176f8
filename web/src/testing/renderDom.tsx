// Rendering React trees into the test DOM (happy-dom) and letting answers settle.

import { act, type ReactNode } from "react";
import { createRoot, type Root } from "react-dom/client";
import { TranslationProvider } from "../i18n/TranslationContext";

declare global {
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}

globalThis.IS_REACT_ACT_ENVIRONMENT = true;

export interface Rendered {
  readonly container: HTMLElement;
  unmount(): Promise<void>;
}

/** Renders inside the translation context, in English unless a locale is given. */
export async function renderDom(node: ReactNode, { locale = "en" }: { readonly locale?: string } = {}): Promise<Rendered> {
  const container = document.createElement("div");
  document.body.appendChild(container);
  let root: Root | null = null;
  await act(async () => {
    root = createRoot(container);
    root.render(<TranslationProvider locale={locale}>{node}</TranslationProvider>);
  });
  return {
    container,
    async unmount() {
      await act(async () => root?.unmount());
      container.remove();
    },
  };
}

/** Lets pending promises and the renders they cause finish. */
export async function settle(): Promise<void> {
  for (let i = 0; i < 5; i += 1) {
    await act(async () => {
      await new Promise((resolve) => setTimeout(resolve, 0));
    });
  }
}

export function textOf(element: Element | null): string {
  return element?.textContent?.replace(/\s+/g, " ").trim() ?? "";
}

/** Settles until `found` answers something, for screens behind lazily loaded modules. */
export async function waitFor<T>(found: () => T | null | undefined, timeoutMs = 3000): Promise<T> {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const value = found();
    if (value !== null && value !== undefined) return value;
    if (Date.now() > deadline) throw new Error("waited in vain");
    await settle();
  }
}
