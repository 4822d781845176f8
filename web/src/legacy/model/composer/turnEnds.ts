// Calls back once for each conversation whose turn has just ended, so what
// was staged during the turn goes out after it.

import type { TalkModel } from "../turns/TalkModel";

export function onTurnEnds(talk: Pick<TalkModel, "subscribe"> & { readonly state: { readonly busy: ReadonlySet<string> } }, ended: (sessionId: string) => void): () => void {
  let working: ReadonlySet<string> = new Set(talk.state.busy);
  return talk.subscribe(() => {
    const now = talk.state.busy;
    if (now === working) return;
    const before = working;
    working = new Set(now);
    for (const id of before) if (!now.has(id)) ended(id);
  });
}
