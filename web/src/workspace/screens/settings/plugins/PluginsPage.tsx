// The plugins page: the workspace's tool permissions and, for the owner,
// the review of local tool sources. A review cannot start while permission
// edits are unsaved, and an open review locks the permissions.

import { useCallback, useState } from "react";
import type { WorkspacePageProps } from "../shared/pageProps";
import { ExtensionPermissionsPanel, type PanelActivity } from "./ExtensionPermissionsPanel";
import { ToolSourceReviewPanel } from "./ToolSourceReviewPanel";

export function PluginsPage({ model, view, onDirty }: WorkspacePageProps) {
  const workspace = view.workspace!;
  const [reviewOpen, setReviewOpen] = useState(false);
  const [activity, setActivity] = useState<PanelActivity>({ busy: true, drafts: false });
  const [reloadSource, setReloadSource] = useState<{ sourceId: string; serial: number } | null>(null);
  const decided = useCallback((sourceId: string) => setReloadSource((current) => ({ sourceId, serial: (current?.serial ?? 0) + 1 })), []);
  return (
    <>
      <ExtensionPermissionsPanel
        model={model}
        workspaceId={workspace.workspaceId}
        generation={workspace.resourceGeneration}
        reviewOpen={reviewOpen}
        reloadSource={reloadSource}
        onDirty={onDirty}
        onActivity={setActivity}
      />
      {model.supportsMcpOwnerReview() && (
        <ToolSourceReviewPanel
          model={model}
          workspaceId={workspace.workspaceId}
          generation={workspace.resourceGeneration}
          blocked={activity.busy || activity.drafts}
          onOpenChange={setReviewOpen}
          onDecided={decided}
        />
      )}
    </>
  );
}
