// The header's More menu: a button and a list of items that the arrow keys
// walk through; Escape or a press outside closes it.

import { useEffect, useRef } from "react";

export interface MenuItem {
  readonly id: string;
  readonly label: string;
  readonly disabled?: boolean;
  readonly onSelect: () => void;
}

export interface MoreMenuProps {
  readonly label: string;
  readonly open: boolean;
  readonly onOpenChange: (open: boolean) => void;
  readonly items: readonly MenuItem[];
  readonly buttonRef: React.RefObject<HTMLButtonElement | null>;
}

export function MoreMenu({ label, open, onOpenChange, items, buttonRef }: MoreMenuProps) {
  const menu = useRef<HTMLDivElement>(null);

  useEffect(() => {
    if (!open) return;
    menu.current?.querySelector<HTMLButtonElement>("button:not(:disabled)")?.focus();
    const onPointer = (event: PointerEvent) => {
      const target = event.target as Node;
      if (!menu.current?.contains(target) && !buttonRef.current?.contains(target)) onOpenChange(false);
    };
    document.addEventListener("pointerdown", onPointer, true);
    return () => document.removeEventListener("pointerdown", onPointer, true);
  }, [open, onOpenChange, buttonRef]);

  const onKeyDown = (event: React.KeyboardEvent) => {
    const enabled = [...(menu.current?.querySelectorAll<HTMLButtonElement>("button:not(:disabled)") ?? [])];
    if (event.key === "Escape") {
      event.preventDefault();
      event.stopPropagation();
      onOpenChange(false);
      buttonRef.current?.focus();
    } else if ((event.key === "ArrowDown" || event.key === "ArrowUp") && enabled.length > 0) {
      event.preventDefault();
      const index = enabled.indexOf(document.activeElement as HTMLButtonElement);
      const step = event.key === "ArrowDown" ? 1 : -1;
      enabled[(index + step + enabled.length) % enabled.length]!.focus();
    }
  };

  return (
    <div className="main-more">
      <button
        ref={buttonRef}
        type="button"
        className="main-icon-button main-more-button"
        aria-haspopup="menu"
        aria-expanded={open}
        aria-label={label}
        title={label}
        onClick={() => onOpenChange(!open)}
      >
        ⋯
      </button>
      {open && (
        <div ref={menu} className="main-more-menu" role="menu" onKeyDown={onKeyDown}>
          {items.map((item) => (
            <button
              key={item.id}
              type="button"
              role="menuitem"
              disabled={item.disabled}
              onClick={() => {
                onOpenChange(false);
                item.onSelect();
              }}
            >
              {item.label}
            </button>
          ))}
        </div>
      )}
    </div>
  );
}
