// The runtime menu bound to the selected conversation's runtime: what the
// composer hosts beside its input row.

import type { ConversationRuntime } from "../../model/composer/conversationRuntime";
import type { ApprovalMode } from "../../model/composer/runtimeActions";
import { useStore } from "../conversation/useStore";
import { RuntimeMenu } from "./RuntimeMenu";

export function RuntimeMenuHost({ runtime }: { readonly runtime: ConversationRuntime }) {
  const state = useStore(runtime);
  const view = runtime.menuView();
  if (!view) return null;
  return (
    <RuntimeMenu
      view={view}
      open={state.menu.open}
      search={state.menu.search}
      onOpenChange={(open) => (open ? runtime.openMenu() : runtime.closeMenu())}
      onSearch={(text) => runtime.setSearch(text)}
      onPermission={(approval) => void runtime.setPermissionMode(approval as ApprovalMode)}
      onThinking={(effort) => void runtime.choose(undefined, effort)}
      onModel={(model) => void runtime.choose(model)}
      onCopyPersonal={(connection) => void runtime.actions.copyToPersonalConnection(connection)}
      onCopyOrganization={(connection, model) => void runtime.actions.copyToOrganizationConnection(connection, model)}
      onManage={() => runtime.manageConnection()}
    />
  );
}
