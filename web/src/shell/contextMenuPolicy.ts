// The native context menu appears only where it helps: on selected text,
// in editable fields, on links, and where a screen asks for it.

const NATIVE_MENU_TARGETS = [
  "input",
  "textarea",
  "[contenteditable]:not([contenteditable='false'])",
  "a[href]",
  "[data-native-context-menu='true']",
].join(", ");

function targetElement(target: EventTarget | null): Element | null {
  if (target instanceof Element) return target;
  return target instanceof Node ? target.parentElement : null;
}

export function allowsNativeContextMenu(event: MouseEvent, selectedText: string): boolean {
  if (selectedText.trim() !== "") return true;
  return targetElement(event.target)?.closest(NATIVE_MENU_TARGETS) != null;
}

/** Installs the policy on the document; answers a function that removes it. */
export function installContextMenuPolicy(doc: Document): () => void {
  const onContextMenu = (event: MouseEvent) => {
    if (event.defaultPrevented) return;
    const selected = doc.getSelection()?.toString() ?? "";
    if (!allowsNativeContextMenu(event, selected)) event.preventDefault();
  };
  doc.addEventListener("contextmenu", onContextMenu);
  return () => doc.removeEventListener("contextmenu", onContextMenu);
}
