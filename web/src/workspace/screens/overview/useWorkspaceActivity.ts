import { useCallback, useEffect, useMemo, useState } from "react";
import type { WorkspaceModelView } from "../../model/modelView";
import type { Overview } from "../../model/overviewReader";
import type { WorkRecord } from "../../core/workRecords";
import { workspaceActivity, type WorkspaceActivity } from "../../model/workspaceActivity";
import type { WorkspaceModel } from "../../model/WorkspaceModel";

// The clock of waiting approvals ticks slowly: an expiry shows within 15 s.
const CLOCK_TICK_MS = 15_000;

// The colleagues' snapshots (read again only where they changed) and the
// Core's work records, folded into the Workspace's activity.
export function useWorkspaceActivity(model: WorkspaceModel, view: WorkspaceModelView): { activity: WorkspaceActivity | null; refresh: () => void } {
  const workspace = view.workspace;
  const production = view.directory?.executionMode === "workspace";
  const [overview, setOverview] = useState<Overview | null>(null);
  const [records, setRecords] = useState<readonly WorkRecord[]>([]);
  const [refreshCount, setRefreshCount] = useState(0);
  const [now, setNow] = useState(() => Date.now());

  useEffect(() => {
    const timer = setInterval(() => setNow(Date.now()), CLOCK_TICK_MS);
    return () => clearInterval(timer);
  }, []);

  useEffect(() => {
    if (!workspace) return;
    let live = true;
    // A view that changed meanwhile is read again when it arrives here.
    model.readOverview(workspace, { reuseUnchanged: true }).then(
      (next) => live && setOverview(next),
      () => {},
    );
    return () => {
      live = false;
    };
  }, [model, workspace, refreshCount]);

  const fingerprint = JSON.stringify(
    (overview?.snapshots ?? []).map((snapshot) => {
      const conversation = snapshot.conversation as { revision?: unknown; taskId?: unknown; taskState?: unknown; pastTaskCount?: unknown };
      return [snapshot.workspaceId, snapshot.resourceGeneration, snapshot.selectedAgentId, conversation.revision ?? null, conversation.taskId ?? null, conversation.taskState ?? null, conversation.pastTaskCount ?? null];
    }),
  );
  const scope = workspace ? JSON.stringify([workspace.workspaceId, workspace.resourceGeneration]) : "";
  useEffect(() => {
    if (!production || scope === "") return;
    let live = true;
    model.listWorkRecords().then(
      (list) => live && setRecords(list ?? []),
      () => live && setRecords([]),
    );
    return () => {
      live = false;
    };
  }, [model, production, scope, refreshCount, fingerprint]);

  const refresh = useCallback(() => {
    model.invalidateOverview();
    setRefreshCount((count) => count + 1);
  }, [model]);

  const activity = useMemo(
    () => (overview ? workspaceActivity(overview.snapshots, production ? records : [], now, overview.incomplete) : null),
    [overview, records, production, now],
  );
  return { activity, refresh };
}
