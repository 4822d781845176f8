import type { EngineLifecycle } from "../lifecycle";
import type { TalkModel } from "./TalkModel";

/** The lifecycle hands every engine event, snapshot and reset to the talk model. */
export function plugTalk(lifecycle: EngineLifecycle, model: TalkModel): void {
  model.useClientOf(() => lifecycle.currentClient);
  const previous = lifecycle.hooks;
  lifecycle.hooks = {
    ...previous,
    dispatchEvent: model.dispatch,
    applySnapshot: model.applySnapshot,
    // The window forgets its part of the connection too.
    resetEngineState: (keepQueued) => {
      previous.resetEngineState(keepQueued);
      model.reset(keepQueued);
    },
  };
}
