// The sidebar column: the Workspace switcher on top, the roster below.

import { useRef, useState } from "react";
import type { Phrase } from "../../../i18n/workspacePhrases";
import type { DirectoryEntry } from "../../core/directory";
import { MoreMenu, type MenuItem } from "./MoreMenu";
import { ProductMark } from "../../../ui/ProductMark/ProductMark";
import { workspaceLabel } from "../shared/labels";
import type { SidebarSlotProps } from "../shared/slotProps";
import type { MainSlots } from "./slots";
import { useT } from "../../../i18n/TranslationContext";

export interface SidebarFrameProps extends SidebarSlotProps {
  readonly slots: MainSlots;
  readonly chooseWorkspace: (workspaceId: string) => void;
  readonly newWorkspace: (() => void) | null;
  readonly renameWorkspace: (() => void) | null;
}

function switcherItems(
  workspaces: readonly DirectoryEntry[],
  currentId: string | null,
  props: SidebarFrameProps,
  phrase: Phrase,
  locale: string,
): MenuItem[] {
  const items: MenuItem[] = workspaces
    .filter((entry) => entry.active)
    .map((entry) => {
      const label = workspaceLabel(entry, locale);
      const current = entry.workspaceId === currentId;
      return {
        id: entry.workspaceId,
        label: current ? `${label} ${phrase("current")}` : label,
        disabled: props.disconnected,
        onSelect: () => props.chooseWorkspace(entry.workspaceId),
      };
    });
  if (props.newWorkspace) items.push({ id: "new", label: phrase("newWorkspace"), disabled: props.disconnected, onSelect: props.newWorkspace });
  if (props.renameWorkspace) {
    items.push({ id: "rename", label: phrase("renameWorkspace"), disabled: props.disconnected || !currentId, onSelect: props.renameWorkspace });
  }
  return items;
}

export function SidebarFrame(props: SidebarFrameProps) {
  const { phrase, locale } = useT();
  const { slots, view, inert } = props;
  const [open, setOpen] = useState(false);
  const button = useRef<HTMLButtonElement>(null);
  const workspaces = view.directory?.workspaces ?? [];
  const current = workspaces.find((entry) => entry.workspaceId === view.workspaceId);
  const name = current ? workspaceLabel(current, locale) : "Tavo";
  const { Sidebar } = slots;
  return (
    <aside className="main-sidebar" inert={inert}>
      <div className="main-sidebar-head">
        <ProductMark size={24} />
        <span className="main-sidebar-name" title={name}>
          {name}
        </span>
        <MoreMenu label={phrase("workspaces")} open={open} onOpenChange={setOpen} items={switcherItems(workspaces, view.workspaceId, props, phrase, locale)} buttonRef={button} />
      </div>
      <div className="main-sidebar-body">{view.workspace && <Sidebar {...props} />}</div>
    </aside>
  );
}
