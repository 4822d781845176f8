// Text that another view puts into a conversation's draft: the open composer
// takes it at once; without one it waits in the kept drafts.

type InsertListener = (text: string) => void;

const listeners = new Map<string, InsertListener>();

/** The composer of the conversation listens while it is shown. */
export function onDraftInsert(sessionId: string, listener: InsertListener): () => void {
  listeners.set(sessionId, listener);
  return () => {
    if (listeners.get(sessionId) === listener) listeners.delete(sessionId);
  };
}

export function insertIntoDraft(drafts: { appendText(sessionId: string, text: string): void }, sessionId: string, text: string): void {
  const listener = listeners.get(sessionId);
  if (listener) listener(text);
  else drafts.appendText(sessionId, text);
}
