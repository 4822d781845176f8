// The extension dock: its tab bar with the view launcher, a header naming
// what is shown, the focus, pop-out and hide buttons, and the view itself.
import { useRef, useState, type CSSProperties, type ReactNode } from "react";
import { loadDockWidth, storeDockWidth } from "../../model/dock/dockWidth";
import type { DockMode, SurfaceKind } from "../../model/dock/surfaceTabs";
import { DockResizeHandle } from "./DockResizeHandle";
import { ExtensionViewLauncher, type LauncherItem } from "./ExtensionViewLauncher";

export interface DockTabLabel {
  readonly id: string;
  readonly title: string;
  readonly kind: SurfaceKind;
  readonly dirty?: boolean;
}

export interface DockCopy {
  readonly extensionScreen: string;
  readonly extensionResize: string;
  readonly extensionMaximize: string;
  readonly extensionRestore: string;
  readonly openInWindow: string;
  readonly extensionHide: string;
  readonly extensionTabClose: string;
  readonly extensionAdd: string;
  readonly unsavedChanges: string;
}

export interface ExtensionDockProps {
  readonly kind: SurfaceKind;
  readonly kindLabel: string;
  readonly title: string;
  readonly source: string;
  readonly context: string;
  readonly detail: string;
  readonly mode: DockMode;
  readonly placement?: "split" | "full";
  readonly loading: boolean;
  readonly tabs: readonly DockTabLabel[];
  readonly activeTabId: string | null;
  readonly collapsed: boolean;
  readonly addItems: readonly LauncherItem[];
  readonly copy: DockCopy;
  readonly onTabSelect: (id: string) => void;
  readonly onTabClose: (id: string) => void;
  readonly onAddItem: (id: string) => void;
  readonly onModeChange: (mode: DockMode) => void;
  readonly onWidthChange?: (width: number) => void;
  readonly resizeContainerRef?: { readonly current: HTMLElement | null };
  readonly onPopOut?: () => void;
  readonly onClose: () => void;
  readonly children: ReactNode;
}

export function ExtensionDock(props: ExtensionDockProps) {
  const { kind, kindLabel, title, source, context, detail, mode, placement = "split", loading, tabs, activeTabId, collapsed, addItems, copy } = props;
  const [width, setWidth] = useState(() => loadDockWidth());
  const self = useRef<HTMLElement>(null);
  const changeWidth = (next: number, store: boolean) => {
    setWidth(next);
    props.onWidthChange?.(next);
    if (store) storeDockWidth(next);
  };
  const style = { "--extension-dock-width": `${width}%` } as CSSProperties;
  return (
    <section className="extension-dock" data-kind={kind} data-mode={mode} data-placement={placement} aria-hidden={collapsed || undefined} aria-label={copy.extensionScreen} style={style} ref={self}>
      {placement === "split" && mode === "docked" ? (
        <DockResizeHandle label={copy.extensionResize} width={width} onChange={changeWidth} container={() => props.resizeContainerRef?.current ?? self.current?.parentElement ?? null} />
      ) : null}
      <div className="dock-body">
        {tabs.length > 0 || addItems.length > 0 ? (
          <div className="dock-tabs" role="tablist" aria-label={copy.extensionScreen}>
            {tabs.map((tab) => (
              <span key={tab.id} className="dock-tab" data-active={tab.id === activeTabId || undefined}>
                <button type="button" role="tab" aria-selected={tab.id === activeTabId} onClick={() => props.onTabSelect(tab.id)}>
                  {tab.title}
                  {tab.dirty ? (
                    <span className="dock-dirty" aria-label={copy.unsavedChanges} title={copy.unsavedChanges}>
                      •
                    </span>
                  ) : null}
                </button>
                <button type="button" className="dock-tab-close" aria-label={`${copy.extensionTabClose}: ${tab.title}`} title={copy.extensionTabClose} onClick={() => props.onTabClose(tab.id)}>
                  ×
                </button>
              </span>
            ))}
            {addItems.length > 0 ? <ExtensionViewLauncher variant="dock" label={copy.extensionAdd} buttonText="+" items={addItems} onSelect={props.onAddItem} /> : null}
          </div>
        ) : null}
        <header className="dock-head">
          <span className="dock-head-text">
            <small>
              {copy.extensionScreen} / {kindLabel}
            </small>
            <strong>{title}</strong>
            <small className="dock-head-facts">{[source, context, detail].filter(Boolean).join(" · ")}</small>
          </span>
          <span className="dock-head-actions">
            {placement === "split" ? (
              <button type="button" className="ui-button" onClick={() => props.onModeChange(mode === "docked" ? "maximized" : "docked")}>
                {mode === "docked" ? copy.extensionMaximize : copy.extensionRestore}
              </button>
            ) : null}
            {props.onPopOut ? (
              <button type="button" className="ui-button" onClick={props.onPopOut}>
                {copy.openInWindow}
              </button>
            ) : null}
            <button type="button" className="ui-button" onClick={props.onClose}>
              {copy.extensionHide}
            </button>
          </span>
        </header>
        {loading ? <div className="dock-loading" role="progressbar" aria-label={kindLabel} /> : null}
        <div className="dock-content">{props.children}</div>
      </div>
    </section>
  );
}
