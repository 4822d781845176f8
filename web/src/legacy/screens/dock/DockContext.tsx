// The window's dock reaches the conversation's header and side without
// passing through every screen between them.
import { createContext, useContext } from "react";
import type { DockModel } from "../../model/dock/DockModel";

export const DockContext = createContext<DockModel | null>(null);

export function useDockModel(): DockModel | null {
  return useContext(DockContext);
}
