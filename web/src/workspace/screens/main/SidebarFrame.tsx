// The sidebar column: the product mark and the Workspace's name on top (a
// strip that drags the window), the roster below.

import { ProductMark } from "../../../ui/ProductMark/ProductMark";
import { workspaceLabel } from "../shared/labels";
import type { SidebarSlotProps } from "../shared/slotProps";
import type { MainSlots } from "./slots";
import { useT } from "../../../i18n/TranslationContext";

export interface SidebarFrameProps extends SidebarSlotProps {
  readonly slots: MainSlots;
}

export function SidebarFrame(props: SidebarFrameProps) {
  const { locale } = useT();
  const { slots, view, inert } = props;
  const current = view.directory?.workspaces.find((entry) => entry.workspaceId === view.workspaceId);
  const name = current ? workspaceLabel(current, locale) : "Tavo";
  const { Sidebar } = slots;
  return (
    <aside className="main-sidebar" inert={inert}>
      <div className="main-sidebar-head">
        <ProductMark size={24} />
        <span className="main-sidebar-name" title={name}>
          {name}
        </span>
      </div>
      <div className="main-sidebar-body">{view.workspace && <Sidebar {...props} />}</div>
    </aside>
  );
}
