// Keeps Tab inside a dialog: the visible, enabled controls in order, wrapping
// at both ends.

const CONTROLS = "button, input, select, textarea, a[href], [tabindex]:not([tabindex='-1'])";

export function focusableIn(root: HTMLElement): HTMLElement[] {
  return [...root.querySelectorAll<HTMLElement>(CONTROLS)].filter(
    (element) => !(element as HTMLButtonElement).disabled && !element.closest("[hidden]") && element.getClientRects().length > 0,
  );
}

/** Moves focus on Tab or Shift+Tab; true when the key was handled. */
export function cycleFocus(root: HTMLElement, event: KeyboardEvent | React.KeyboardEvent): boolean {
  if (event.key !== "Tab") return false;
  const controls = focusableIn(root);
  if (controls.length === 0) {
    event.preventDefault();
    root.focus();
    return true;
  }
  const index = controls.indexOf(document.activeElement as HTMLElement);
  const next = event.shiftKey ? (index <= 0 ? controls.length - 1 : index - 1) : index === controls.length - 1 ? 0 : index + 1;
  event.preventDefault();
  controls[next]!.focus();
  return true;
}
