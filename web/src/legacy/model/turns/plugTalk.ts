import type { EngineLifecycle } from "../lifecycle";
import type { TalkModel } from "./TalkModel";

/** The lifecycle hands every engine event, snapshot and reset to the talk model. */
export function plugTalk(lifecycle: EngineLifecycle, model: TalkModel): void {
  model.useClientOf(() => lifecycle.currentClient);
  lifecycle.hooks = {
    ...lifecycle.hooks,
    dispatchEvent: model.dispatch,
    applySnapshot: model.applySnapshot,
    resetEngineState: (keepQueued) => model.reset(keepQueued),
  };
}
