// The workspace the settings pages show; changing it leaves the main chat
// where it was.

import { useEffect, useRef, type RefObject } from "react";
import type { DirectoryEntry } from "../../../core/directory";
import { useT } from "../../../../i18n/TranslationContext";

export interface ScopeSwitcherProps {
  readonly entries: readonly DirectoryEntry[];
  readonly selected: DirectoryEntry | null;
  readonly label: (entry: DirectoryEntry) => string;
  readonly open: boolean;
  readonly setOpen: (open: boolean) => void;
  readonly buttonRef: RefObject<HTMLButtonElement | null>;
  readonly onChoose: (workspaceId: string) => void;
}

const roleKey = (role: string | undefined) =>
  role === "owner" ? "ws.settings.owner" : role === "admin" ? "ws.settings.admin" : "ws.settings.member";

export function ScopeSwitcher({ entries, selected, label, open, setOpen, buttonRef, onChoose }: ScopeSwitcherProps) {
  const { t } = useT();
  const menu = useRef<HTMLDivElement>(null);
  const active = entries.filter((entry) => entry.active);
  const name = selected ? label(selected) : "";
  const kind = (selected as { kind?: string } | null)?.kind === "team" ? "ws.settings.team" : "ws.settings.personal";

  useEffect(() => {
    if (!open) return;
    menu.current?.querySelector<HTMLElement>("[role=menuitemradio]")?.focus();
    const onPointer = (event: PointerEvent) => {
      const target = event.target as Node;
      if (!menu.current?.contains(target) && !buttonRef.current?.contains(target)) setOpen(false);
    };
    document.addEventListener("pointerdown", onPointer);
    return () => document.removeEventListener("pointerdown", onPointer);
  }, [open, setOpen, buttonRef]);

  return (
    <div className="settings-scope">
      <button
        ref={buttonRef}
        type="button"
        className="settings-scope-button"
        disabled={active.length === 0}
        aria-haspopup="menu"
        aria-expanded={open}
        onClick={() => setOpen(!open)}
      >
        <span className="settings-scope-mark" aria-hidden="true">
          {(name.trim()[0] ?? "T").toUpperCase()}
        </span>
        <span className="settings-scope-text">
          <span className="settings-scope-name">{name || t("ws.settings.noSpace")}</span>
          {selected && (
            <span className="settings-scope-role">
              {t(kind)} · {t(roleKey(selected.role))}
            </span>
          )}
        </span>
      </button>
      {open && (
        <div ref={menu} className="settings-scope-menu" role="menu" aria-label={t("ws.settings.scope")}>
          <p className="settings-note">{t("ws.settings.scopeNote")}</p>
          {active.map((entry) => (
            <button
              key={entry.workspaceId}
              type="button"
              role="menuitemradio"
              aria-checked={entry.workspaceId === selected?.workspaceId}
              className="settings-scope-item"
              onClick={() => (entry.workspaceId === selected?.workspaceId ? setOpen(false) : onChoose(entry.workspaceId))}
            >
              {label(entry)}
            </button>
          ))}
        </div>
      )}
    </div>
  );
}
