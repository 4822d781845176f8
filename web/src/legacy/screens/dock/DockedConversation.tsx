// The window's conversation with its dock, when the window has one.
import type { ReactNode } from "react";
import type { ConversationModels } from "../../model/conversations/conversationWiring";
import type { WindowState } from "../../model/window/LegacyWindowModel";
import { useStore } from "../conversation/useStore";
import { ConversationDock } from "./ConversationDock";
import { useDockModel } from "./DockContext";

export function DockedConversation({ state, models, children }: { readonly state: WindowState; readonly models: ConversationModels; readonly children: ReactNode }) {
  const dock = useDockModel();
  const { views } = useStore(models.conversations);
  if (!dock) return <>{children}</>;
  return (
    <ConversationDock dock={dock} state={state} view={state.activeSessionId ? views.get(state.activeSessionId) : undefined}>
      {children}
    </ConversationDock>
  );
}
