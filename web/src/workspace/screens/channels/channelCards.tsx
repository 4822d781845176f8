// The approval and question cards of a group thread. The channel answers
// an approval with yes or no alone: it offers no runtimes, agents or
// platform, so a new-colleague card there cannot be confirmed.

import type { Conversation } from "../../core/conversation";
import type { ChannelRenderers } from "./renderers";
import { ApprovalCard, type ApprovalResponder } from "../cards/ApprovalCard";
import { QuestionCard } from "../cards/QuestionCard";
import { readBlockingQuestion } from "../cards/questionRules";
import "../cards/cards.css";

export function channelCardRenderers(): Pick<ChannelRenderers, "approval" | "question"> {
  return {
    approval: ({ card, disabled, respond }) => {
      const responder: ApprovalResponder = {
        respond: async (_card, approved) => respond(approved),
        runtimes: [],
        agents: [],
        platform: null,
      };
      return <ApprovalCard card={card} responder={responder} disabled={disabled} />;
    },
    question: ({ question, disabled, answer, typeAnswer, pause, repair }) => {
      const pending = readBlockingQuestion(question.conversation.pendingQuestion);
      if (!pending) return null;
      return (
        <QuestionCard
          question={pending}
          conversation={question.conversation as unknown as Conversation}
          disabled={disabled}
          supported
          onAnswer={(_id, text) => answer(text)}
          onPause={() => pause()}
          onRepair={repair}
          onTypeAnswer={typeAnswer}
        />
      );
    },
  };
}
