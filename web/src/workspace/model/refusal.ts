import { WorkspaceRequestError } from "../core/requestError";

// A numeric JSON-RPC code means the Core refused: the write did not happen.
// Anything else (no answer, a lost socket, an invalid answer) leaves it open.
export function isRefusal(failure: unknown): failure is WorkspaceRequestError {
  return failure instanceof WorkspaceRequestError && Number.isSafeInteger(failure.code);
}
