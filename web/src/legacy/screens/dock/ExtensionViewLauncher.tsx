// A button that opens the menu of views the dock can add.
import { useEffect, useRef, useState } from "react";

export interface LauncherItem {
  readonly id: string;
  readonly label: string;
  readonly shortcut?: string;
  readonly disabled?: boolean;
  readonly disabledReason?: string;
}

export interface ExtensionViewLauncherProps {
  readonly variant: "dock" | "anchor";
  readonly label: string;
  readonly buttonText: string;
  readonly items: readonly LauncherItem[];
  readonly onSelect: (id: string) => void;
}

export function ExtensionViewLauncher({ variant, label, buttonText, items, onSelect }: ExtensionViewLauncherProps) {
  const [open, setOpen] = useState(false);
  const root = useRef<HTMLDivElement>(null);
  const button = useRef<HTMLButtonElement>(null);
  const menu = useRef<HTMLDivElement>(null);

  useEffect(() => {
    if (!open) return;
    menu.current?.querySelector<HTMLButtonElement>("button:not(:disabled)")?.focus();
    const onPointer = (event: PointerEvent) => {
      if (!root.current?.contains(event.target as Node)) setOpen(false);
    };
    document.addEventListener("pointerdown", onPointer);
    return () => document.removeEventListener("pointerdown", onPointer);
  }, [open]);

  const close = () => {
    setOpen(false);
    button.current?.focus();
  };
  return (
    <div className={`dock-launcher dock-launcher-${variant}`} ref={root} onKeyDown={(event) => event.key === "Escape" && open && close()}>
      <button ref={button} type="button" className="ui-button" aria-haspopup="menu" aria-expanded={open} title={label} onClick={() => setOpen(!open)}>
        {buttonText}
      </button>
      {open ? (
        <div className="dock-launcher-menu" role="menu" aria-label={label} ref={menu}>
          {items.map((item) => (
            <button
              key={item.id}
              type="button"
              role="menuitem"
              disabled={item.disabled}
              title={item.disabled ? item.disabledReason : undefined}
              onClick={() => {
                setOpen(false);
                onSelect(item.id);
              }}
            >
              <span>{item.label}</span>
              {item.shortcut ? <kbd>{item.shortcut}</kbd> : null}
            </button>
          ))}
        </div>
      ) : null}
    </div>
  );
}
