// The talk models reach the conversation's panels without passing through
// every screen between the root and them.
import { createContext, useContext } from "react";
import type { TalkModels } from "../../model/turns/talkModels";

export const TalkContext = createContext<TalkModels | null>(null);

export function useTalkModels(): TalkModels | null {
  return useContext(TalkContext);
}
