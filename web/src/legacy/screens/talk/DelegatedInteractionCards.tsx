// The questions and approvals that work delegated from the conversation in
// view is waiting on, questions first.
import { useT } from "../../../i18n/TranslationContext";
import type { DelegatedApprovalRequest, DelegatedRequest, QuestionRequest } from "../../model/cards/delegatedRequests";
import type { Registry, RegistryEntry } from "../../model/cards/interactionRegistry";
import type { QuestionReply } from "../../engine/operations/approvals";
import { DelegatedApprovalCard, type DelegatedApprovalReplyInput } from "./DelegatedApprovalCard";
import { QuestionCard } from "./QuestionCard";

export interface DelegatedInteractionCardsProps {
  readonly activeSessionId: string;
  readonly personal: boolean;
  readonly disabled: boolean;
  readonly questions: Registry<QuestionRequest>;
  readonly approvals: Registry<DelegatedApprovalRequest>;
  readonly onQuestionReply: (reply: QuestionReply) => Promise<void>;
  readonly onApprovalReply: (reply: DelegatedApprovalReplyInput) => Promise<void>;
}

function belonging<R extends DelegatedRequest>(registry: Registry<R>, parent: string): (RegistryEntry<R> & { readonly request: R })[] {
  return [...registry.values()].filter((entry): entry is RegistryEntry<R> & { readonly request: R } => entry.request !== null && entry.request.parentSessionId === parent);
}

export function DelegatedInteractionCards({ activeSessionId, personal, disabled, questions, approvals, onQuestionReply, onApprovalReply }: DelegatedInteractionCardsProps) {
  const { t } = useT();
  if (!personal) return null;
  const heading = (request: DelegatedRequest) => {
    const title = t(request.interactionKind === "agent" ? "agentDelegatedInteractionTitle" : "externalDelegatedInteractionTitle");
    if (request.executorDisplayName) return `${request.executorDisplayName} · ${title}`;
    return request.agentPath ? `${title} · ${request.agentPath}` : title;
  };
  return (
    <div className="talk-delegated-cards">
      {belonging(questions, activeSessionId).map((entry) => (
        <QuestionCard key={entry.request.questionId} entry={entry} heading={heading(entry.request)} disabled={disabled} onReply={onQuestionReply} />
      ))}
      {belonging(approvals, activeSessionId).map((entry) => (
        <DelegatedApprovalCard key={entry.request.approvalId} entry={entry} heading={heading(entry.request)} disabled={disabled} onReply={onApprovalReply} />
      ))}
    </div>
  );
}
