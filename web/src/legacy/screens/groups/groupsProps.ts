// What the host hands the desk views: the desk state and the callbacks.

import type { DeskBoardState } from "../../model/desk/deskBoardState";
import type { DeskState } from "../../model/desk/deskRecords";
import type { DeskDirectory, WorkDraft } from "../../model/desk/DeskModel";
import type { GroupsCopy } from "./groupsCopy";

export interface GroupsCallbacks {
  onRetryDirectory(): void;
  onManageOrganizations(): void;
  onJoinOrganization(): void;
  onReadBoard(profileId: string, state: DeskState): void;
  onOpenTask(profileId: string, taskId: string): void;
  onCloseTask(): void;
  onCreateTask(profileId: string, input: WorkDraft): Promise<void>;
  onClaimTask(profileId: string, taskId: string): Promise<void>;
  onAckTask(profileId: string, taskId: string): Promise<void>;
  onTransitionTask(profileId: string, taskId: string, change: Record<string, unknown>): Promise<void>;
  onCompleteTask(profileId: string, taskId: string, completion: Record<string, unknown>): Promise<void>;
  onCancelTask(profileId: string, taskId: string, detail: string, claimFence?: string | number): Promise<void>;
  onCommentTask(profileId: string, taskId: string, body: string): Promise<void>;
  onSelectOrganization(id: string): void;
  onManageModules(): void;
  onHide(): void;
}

export interface GroupsStageProps extends GroupsCallbacks {
  readonly copy: GroupsCopy;
  readonly directory: DeskDirectory;
  readonly state: DeskBoardState;
  readonly filter: DeskState;
  readonly canManage: boolean;
}
