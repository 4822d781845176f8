// The collaboration overlay's entry: the model of this connection, its
// directory loaded and its change log read while the page is visible.

import { useEffect } from "react";
import type { CollaborationClient } from "../../model/collaboration/CollaborationModel";
import { collaborationModelFor, discardCollaborationModel } from "../../model/collaboration/collaborationModels";
import { syncWhileVisible } from "../../model/collaboration/syncWhileVisible";
import { useCollaborationState } from "../../model/collaboration/useCollaborationState";
import { WorkspaceCollaborationView } from "./WorkspaceCollaborationView";

export interface WorkspaceCollaborationProps {
  readonly client: CollaborationClient;
  readonly locale: string;
  readonly onClose: () => void;
  readonly onSignIn: () => void;
}

export default function WorkspaceCollaboration({ client, locale, onClose, onSignIn }: WorkspaceCollaborationProps) {
  const model = collaborationModelFor(client);
  const view = useCollaborationState(model);
  useEffect(() => {
    void model.loadDirectory();
    return syncWhileVisible(model);
  }, [model]);
  return (
    <WorkspaceCollaborationView
      key={view.workspaceId ?? "directory"}
      view={view}
      model={model}
      locale={locale}
      onClose={onClose}
      onSignIn={onSignIn}
      onLeaveAnyway={() => {
        discardCollaborationModel(client);
        onClose();
      }}
    />
  );
}
