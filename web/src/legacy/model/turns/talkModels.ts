// Everything the window needs to let people talk in a conversation, made
// once for the page and plugged into the engine's lifecycle.
import type { EngineLifecycle } from "../lifecycle";
import type { LegacyWindowModel } from "../window/LegacyWindowModel";
import { ApprovalAnswers } from "./approvalAnswers";
import { DelegatedReplies } from "./delegatedReplies";
import { HistoryRewrites } from "./historyRewrites";
import { plugTalk } from "./plugTalk";
import { SendPath } from "./sendPath";
import { TalkActions } from "./talkActions";
import { TalkModel } from "./TalkModel";
import { windowTalk } from "./windowTalk";

export interface TalkModels {
  readonly talk: TalkModel;
  readonly send: SendPath;
  readonly approvals: ApprovalAnswers;
  readonly delegated: DelegatedReplies;
  readonly history: HistoryRewrites;
  readonly actions: TalkActions;
}

export function createTalkModels(): TalkModels {
  const talk = new TalkModel();
  const send = new SendPath(talk);
  return {
    talk,
    send,
    actions: new TalkActions(talk, send),
    approvals: new ApprovalAnswers(talk),
    delegated: new DelegatedReplies(talk),
    history: new HistoryRewrites(talk),
  };
}

/** Plugs the models into the lifecycle and the window; answers the unplugging. */
export function connectTalk(lifecycle: EngineLifecycle, window: LegacyWindowModel, models: TalkModels): () => void {
  plugTalk(lifecycle, models.talk);
  const place = windowTalk(window);
  models.talk.window = place;
  models.delegated.place = () => {
    const directory = window.getSnapshot().spaceDirectory;
    const active = directory?.spaces.find((space) => space.id === directory.activeId);
    return { personalSpaceActive: !directory || active?.kind !== "organization", selectedExternalSessionId: models.delegated.selectedExternal() };
  };
  return place.close;
}

/** One rule for every write: a conversation opened read-only takes none. */
export function applyReadOnlyRule(models: TalkModels, readOnly: (sessionId: string) => boolean): void {
  models.send.readOnly = readOnly;
  models.approvals.readOnly = readOnly;
  models.delegated.readOnly = readOnly;
}
