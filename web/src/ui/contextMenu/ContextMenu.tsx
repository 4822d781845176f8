// The roster's context menu: placed inside the window, walked with the arrow
// keys, with one folder submenu that opens to the side.

import { useEffect, useLayoutEffect, useRef, useState, type KeyboardEvent } from "react";
import { placeMenu, submenuX, type Placement } from "./menuPlacement";
import "./contextMenu.css";

export interface ContextItem {
  readonly id: string;
  readonly label: string;
  readonly hint?: string;
  readonly danger?: boolean;
  readonly checked?: boolean;
  readonly disabled?: boolean;
  readonly separatorBefore?: boolean;
  readonly submenu?: readonly ContextItem[];
  readonly onSelect?: () => void;
}

export interface ContextMenuProps {
  readonly title: string;
  readonly x: number;
  readonly y: number;
  readonly items: readonly ContextItem[];
  readonly onClose: () => void;
}

const ASSUMED_WIDTH = 250;

function enabledButtons(root: HTMLElement | null): HTMLButtonElement[] {
  return [...(root?.querySelectorAll<HTMLButtonElement>(":scope > [role=menuitem]:not(:disabled), :scope > [role=menuitemradio]:not(:disabled)") ?? [])];
}

function moveFocus(root: HTMLElement | null, key: string): boolean {
  const buttons = enabledButtons(root);
  if (buttons.length === 0) return false;
  const index = buttons.indexOf(document.activeElement as HTMLButtonElement);
  let next: number;
  if (key === "Home") next = 0;
  else if (key === "End") next = buttons.length - 1;
  else if (key === "ArrowDown") next = (index + 1) % buttons.length;
  else if (key === "ArrowUp") next = (index - 1 + buttons.length) % buttons.length;
  else return false;
  buttons[next]!.focus();
  return true;
}

function usePlacement(ref: React.RefObject<HTMLElement | null>, x: number, y: number): Placement {
  const [placement, setPlacement] = useState(() => placeMenu(x, y, ASSUMED_WIDTH, 0, window.innerWidth, window.innerHeight));
  useLayoutEffect(() => {
    const place = () => {
      const element = ref.current;
      if (!element) return;
      setPlacement(placeMenu(x, y, element.offsetWidth || ASSUMED_WIDTH, element.scrollHeight, window.innerWidth, window.innerHeight));
    };
    place();
    const observer = typeof ResizeObserver === "function" ? new ResizeObserver(place) : null;
    if (ref.current) observer?.observe(ref.current);
    window.addEventListener("resize", place);
    return () => {
      observer?.disconnect();
      window.removeEventListener("resize", place);
    };
  }, [ref, x, y]);
  return placement;
}

function MenuItems({ items, onChoose, onOpenSub }: { items: readonly ContextItem[]; onChoose: (item: ContextItem) => void; onOpenSub?: (item: ContextItem, button: HTMLButtonElement) => void }) {
  return (
    <>
      {items.map((item) => [
        item.separatorBefore ? <hr key={`${item.id}-separator`} className="roster-menu-separator" /> : null,
        <button
          key={item.id}
          type="button"
          role={item.checked === undefined ? "menuitem" : "menuitemradio"}
          aria-checked={item.checked}
          aria-haspopup={item.submenu ? "menu" : undefined}
          className="roster-menu-item"
          data-danger={item.danger ? "true" : undefined}
          data-item={item.id}
          disabled={item.disabled}
          onClick={(event) => (item.submenu ? onOpenSub?.(item, event.currentTarget) : onChoose(item))}
        >
          <span className="roster-menu-label">{item.label}</span>
          {item.hint && <span className="roster-menu-hint">{item.hint}</span>}
          {item.submenu && (
            <span className="roster-menu-hint" aria-hidden="true">
              ›
            </span>
          )}
        </button>,
      ])}
    </>
  );
}

export function ContextMenu({ title, x, y, items, onClose }: ContextMenuProps) {
  const menu = useRef<HTMLDivElement>(null);
  const sub = useRef<HTMLDivElement>(null);
  const [submenu, setSubmenu] = useState<{ item: ContextItem; x: number; y: number; opener: HTMLButtonElement } | null>(null);
  const placement = usePlacement(menu, x, y);
  const subPlacement = usePlacement(sub, submenu?.x ?? 0, submenu?.y ?? 0);
  const closeRef = useRef(onClose);
  closeRef.current = onClose;

  useEffect(() => {
    const previous = document.activeElement as HTMLElement | null;
    const root = menu.current;
    enabledButtons(root)[0]?.focus();
    const onPointer = (event: PointerEvent) => {
      const target = event.target as Node;
      if (!menu.current?.contains(target) && !sub.current?.contains(target)) closeRef.current();
    };
    document.addEventListener("pointerdown", onPointer, true);
    return () => {
      document.removeEventListener("pointerdown", onPointer, true);
      const focusElsewhere = document.activeElement && document.activeElement !== document.body && !root?.contains(document.activeElement);
      if (previous?.isConnected && !focusElsewhere) previous.focus({ preventScroll: true });
    };
  }, []);

  useEffect(() => {
    if (submenu) enabledButtons(sub.current)[0]?.focus();
  }, [submenu]);

  const choose = (item: ContextItem) => {
    onClose();
    item.onSelect?.();
  };
  const openSub = (item: ContextItem, button: HTMLButtonElement) => {
    const box = button.getBoundingClientRect();
    setSubmenu({ item, x: submenuX(box.left, box.right, ASSUMED_WIDTH, window.innerWidth), y: box.top, opener: button });
  };

  const onMenuKey = (event: KeyboardEvent) => {
    if (moveFocus(menu.current, event.key)) {
      event.preventDefault();
      return;
    }
    const active = document.activeElement as HTMLButtonElement | null;
    if (event.key === "Escape") {
      event.preventDefault();
      event.stopPropagation();
      onClose();
    } else if (event.key === "Tab") {
      event.preventDefault();
      onClose();
    } else if (event.key === "ArrowRight" && active?.getAttribute("aria-haspopup") === "menu") {
      event.preventDefault();
      const item = items.find((entry) => entry.id === active.dataset.item);
      if (item) openSub(item, active);
    }
  };
  const onSubKey = (event: KeyboardEvent) => {
    event.stopPropagation();
    if (moveFocus(sub.current, event.key)) {
      event.preventDefault();
      return;
    }
    if (event.key === "Escape" || event.key === "ArrowLeft") {
      event.preventDefault();
      const opener = submenu?.opener;
      setSubmenu(null);
      opener?.focus();
    } else if (event.key === "Tab") {
      event.preventDefault();
      onClose();
    }
  };

  return (
    <>
      <div
        ref={menu}
        className="roster-menu"
        role="menu"
        aria-label={title}
        style={{ left: placement.left, top: placement.top, maxHeight: placement.maxHeight }}
        onKeyDown={onMenuKey}
        onScroll={() => setSubmenu(null)}
      >
        <div className="roster-menu-title">{title}</div>
        <MenuItems items={items} onChoose={choose} onOpenSub={openSub} />
      </div>
      {submenu && (
        <div
          ref={sub}
          className="roster-menu roster-submenu"
          role="menu"
          aria-label={submenu.item.label}
          style={{ left: subPlacement.left, top: subPlacement.top, maxHeight: subPlacement.maxHeight }}
          onKeyDown={onSubKey}
        >
          <MenuItems items={submenu.item.submenu ?? []} onChoose={choose} />
        </div>
      )}
    </>
  );
}
