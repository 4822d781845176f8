import type { LocalTexts } from "../../model/window/localTexts";

// The embedded browser's inactive history buttons.
export const BROWSER_TEXTS: LocalTexts<"back" | "forward"> = {
  en: { back: "Back", forward: "Forward" },
  zh: { back: "后退", forward: "前进" },
};
