// The drawer's hold on the page while it is open: everything beside it is
// inert, Tab wraps between its buttons, Escape closes it (never while an
// input method is composing), and focus goes back where it was.

export interface DrawerFocusOptions {
  readonly backdrop: HTMLElement;
  readonly drawer: HTMLElement;
  readonly onEscape: () => void;
}

const enabledButtons = (drawer: HTMLElement): HTMLButtonElement[] => [...drawer.querySelectorAll("button")].filter((button) => !button.disabled);

/** Takes hold of the page; the returned function lets go. */
export function holdDrawerFocus({ backdrop, drawer, onEscape }: DrawerFocusOptions): () => void {
  const previous = document.activeElement as HTMLElement | null;
  const siblings = backdrop.parentElement ? [...backdrop.parentElement.children].filter((element): element is HTMLElement => element !== backdrop && element instanceof HTMLElement) : [];
  const wasInert = siblings.map((element) => element.inert);
  for (const element of siblings) element.inert = true;
  drawer.querySelector("button")?.focus();

  const onKey = (event: KeyboardEvent) => {
    if (event.key === "Escape") {
      if (event.isComposing || event.keyCode === 229) return;
      event.preventDefault();
      event.stopPropagation();
      onEscape();
      return;
    }
    if (event.key !== "Tab") return;
    const buttons = enabledButtons(drawer);
    if (buttons.length === 0) return;
    const first = buttons[0]!;
    const last = buttons[buttons.length - 1]!;
    if (event.shiftKey && document.activeElement === first) {
      event.preventDefault();
      last.focus();
    } else if (!event.shiftKey && document.activeElement === last) {
      event.preventDefault();
      first.focus();
    }
  };
  document.addEventListener("keydown", onKey, true);
  return () => {
    document.removeEventListener("keydown", onKey, true);
    siblings.forEach((element, index) => (element.inert = wasInert[index]!));
    if (previous?.isConnected) previous.focus({ preventScroll: true });
  };
}
