// What the colleague panel hands either runtime part (the runtime form or
// the older runtime access), and the readings both make of the workspace.

import type { AgentRecord, WorkspaceView } from "../../../core/workspaceView";
import type { WorkspaceModel } from "../../../model/WorkspaceModel";

export interface RuntimePartProps {
  readonly model: WorkspaceModel;
  readonly workspace: WorkspaceView;
  readonly agent: AgentRecord;
  readonly openSettings: (page: "runtimes" | "connections") => void;
}

export interface CurrentConnection {
  readonly id: string;
  readonly status?: string;
  readonly defaultModel?: string | null;
}

interface ConnectionsRecord {
  readonly revision?: number;
  readonly activeConnectionId?: string;
  readonly defaultConnectionId?: string | null;
  readonly connections?: readonly CurrentConnection[];
}

// The active (else default) connection, only while it is usable.
export function currentConnection(workspace: WorkspaceView): { connection: CurrentConnection | null; revision: number | null } {
  const record = (workspace as { connections?: ConnectionsRecord }).connections;
  const id = record?.activeConnectionId ?? record?.defaultConnectionId ?? null;
  const connection = record?.connections?.find((entry) => entry.id === id && entry.status === "active") ?? null;
  return { connection, revision: record?.revision ?? null };
}

export const errorText = (failure: unknown) =>
  failure instanceof Error ? ((failure as { messageKey?: string }).messageKey ?? failure.message) : String(failure);
