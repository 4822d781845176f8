// The questions a coding session asks for itself (not on behalf of a
// conversation), and how they shape the session's terminal dock.
import type { QuestionRequest } from "../cards/delegatedRequests";
import { isOpen, type Registry, type RegistryEntry } from "../cards/interactionRegistry";
import type { DockMode } from "../dock/surfaceTabs";

export type SessionQuestion = RegistryEntry<QuestionRequest> & { readonly request: QuestionRequest };

export function questionsOfSession(registry: Registry<QuestionRequest>, sessionId: string): SessionQuestion[] {
  return [...registry.values()].filter(
    (entry): entry is SessionQuestion =>
      entry.request !== null && entry.request.parentSessionId === undefined && entry.request.sessionId === sessionId,
  );
}

export const anyOpen = (questions: readonly SessionQuestion[], now: number): boolean =>
  questions.some((entry) => isOpen(entry, now));

/** The open question that closes by itself first, so the view looks again just after it. */
export function earliestExpiry(questions: readonly SessionQuestion[], now: number): string | undefined {
  const open = questions.filter((entry) => isOpen(entry, now)).map((entry) => entry.request.expiresAt);
  return open.sort((a, b) => Date.parse(a) - Date.parse(b))[0];
}

/** An open question keeps the conversation beside the terminal, whatever was chosen. */
export const terminalDockMode = (chosen: DockMode, questionOpen: boolean): DockMode => (questionOpen ? "docked" : chosen);
