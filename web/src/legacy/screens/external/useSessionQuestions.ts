// The selected coding session's own questions from the window's question
// registry, with the clock that closes them when their time runs out.
import { useEffect } from "react";
import { Store } from "../../../lib/store";
import type { EngineClient } from "../../engine";
import { supportsExternalQuestions } from "../../engine/capabilities";
import type { QuestionReply } from "../../engine/operations/approvals";
import { anyOpen, earliestExpiry, questionsOfSession, type SessionQuestion } from "../../model/external/sessionQuestions";
import { EMPTY_TALK } from "../../model/turns/talkState";
import { useStore } from "../conversation/useStore";
import { useTalkModels } from "../talk/TalkContext";
import { useExpiryClock } from "../talk/useExpiryClock";

const NO_TALK = new Store(EMPTY_TALK);

export interface SessionQuestions {
  readonly questions: readonly SessionQuestion[];
  readonly open: boolean;
  readonly reply: (reply: QuestionReply) => Promise<void>;
}

export function useSessionQuestions(client: EngineClient, sessionId: string): SessionQuestions {
  const models = useTalkModels();
  const talk = useStore(models?.talk ?? NO_TALK);
  const questions = models && supportsExternalQuestions(client) ? questionsOfSession(talk.questions, sessionId) : [];
  const now = useExpiryClock(earliestExpiry(questions, Date.now()));
  return {
    questions,
    open: anyOpen(questions, now),
    reply: async (reply) => {
      if (!models) throw new Error("unavailable");
      await models.delegated.replyQuestion(reply);
    },
  };
}

/** Answers go only to the session this view shows, and only while it shows it. */
export function useAnswerableSession(selectedId: string | null): void {
  const models = useTalkModels();
  useEffect(() => {
    if (!models) return;
    models.delegated.selectedExternal = () => selectedId;
    return () => {
      models.delegated.selectedExternal = () => null;
    };
  }, [models, selectedId]);
}
