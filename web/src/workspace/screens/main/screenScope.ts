// The screen scope: what notices, dialogs and drafts of the main screen are
// tied to. It holds while the view reloads for the same Workspace and drops
// to "" once another Workspace is chosen and has not loaded yet.

import { useRef } from "react";
import type { WorkspaceModelView } from "../../model/modelView";

export function viewScope(view: WorkspaceModelView): string | null {
  const loaded = view.workspace;
  return loaded ? JSON.stringify([loaded.workspaceId, loaded.resourceGeneration]) : null;
}

export function nextScope(previous: { scope: string; workspaceId: string | null }, view: WorkspaceModelView): string {
  const loaded = viewScope(view);
  if (loaded !== null) return loaded;
  return view.workspaceId === previous.workspaceId ? previous.scope : "";
}

export function useScreenScope(view: WorkspaceModelView): string {
  const last = useRef({ scope: "", workspaceId: null as string | null });
  const scope = nextScope(last.current, view);
  last.current = { scope, workspaceId: view.workspaceId };
  return scope;
}
