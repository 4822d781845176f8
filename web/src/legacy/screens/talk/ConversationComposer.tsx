// What surrounds the composer's input row: the warnings and their ways out,
// the added context, and the runtime menu beside the row.

import { useEffect, useMemo, type ReactNode } from "react";
import { ATTACHMENTS_FEATURE, attachmentProblem, type AttachmentProblem } from "../../model/composer/attachments";
import { COLLEAGUE_OWNER_FEATURE } from "../../model/composer/colleagueSchedules";
import { capabilitiesOf } from "../../model/composer/modelCatalogue";
import { gateSend, type GateVerdict } from "../../model/composer/sendGate";
import type { Locale } from "../../model/composer/runtimeTexts";
import type { ConversationModels } from "../../model/conversations/conversationWiring";
import type { LegacyWindowModel } from "../../model/window/LegacyWindowModel";
import { ComposerContextRow } from "../composer/ComposerContextRow";
import { ComposerWarnings } from "../composer/ComposerWarnings";
import { RuntimeMenuHost } from "../composer/RuntimeMenuHost";
import { ScheduleConfirmCard } from "../composer/ScheduleConfirmCard";
import type { ComposerKit } from "../composer/useComposerKit";
import { useStore } from "../conversation/useStore";

export interface ConversationComposerProps {
  readonly kit: ComposerKit;
  readonly window: LegacyWindowModel;
  readonly conversations: ConversationModels;
  readonly sessionId: string;
  readonly model: string;
  readonly locale: Locale;
  readonly readOnly: boolean;
  readonly busy: (sessionId: string) => boolean;
  readonly colleagueName: string;
  // How the conversation's last turn failed on its connection, if it did.
  readonly failure: "authentication" | "quota" | null;
  // The input row, given what stops a send and what a send passes first.
  readonly children: (blocked: boolean, gate: (sessionId: string, text: string, hasAttachments: boolean) => Promise<GateVerdict>) => ReactNode;
}

/** What stops the open draft's attachments from going with the model in use. */
export function useAttachmentProblem(kit: ComposerKit, client: { supportsFeature(name: string): boolean }, sessionId: string, model: string): AttachmentProblem | null {
  const drafts = useStore(kit.drafts);
  const runtime = useStore(kit.runtime);
  const attachments = drafts.get(sessionId)?.attachments ?? [];
  const catalogue = runtime.catalogues.get(sessionId) ?? null;
  const inUse = runtime.models.get(sessionId)?.model ?? model;
  return attachmentProblem(attachments, capabilitiesOf(catalogue, inUse), client.supportsFeature(ATTACHMENTS_FEATURE));
}

export function ConversationComposer({ kit, window, conversations, sessionId, model, locale, readOnly, busy, colleagueName, failure, children }: ConversationComposerProps) {
  useStore(kit.runtime);
  useEffect(() => void kit.runtime.loadCatalogue(sessionId), [kit, sessionId]);
  const problem = useAttachmentProblem(kit, conversations.client, sessionId, model);
  const revoked = kit.runtime.revokedModel(sessionId);
  const cwd = window.getSnapshot().sessions.find((entry) => entry.id === sessionId)?.cwd ?? "";
  // The warning names the route and the new-chat default, which the route lists give.
  useEffect(() => {
    if (failure && cwd) void kit.runtime.loadRoutes(cwd);
  }, [kit, failure, cwd]);
  const gate = useMemo(() => {
    const client = conversations.client;
    const host = {
      zone: () => window.getSnapshot().zone,
      agentOf: (id: string) => window.getSnapshot().sessions.find((entry) => entry.id === id)?.agentRef ?? null,
      features: () => new Set([COLLEAGUE_OWNER_FEATURE].filter((name) => client.supportsFeature(name))),
      locale: () => window.getSnapshot().locale,
      busy,
      applyStaged: (id: string) => kit.runtime.applyStaged(id),
      staged: (id: string) => kit.runtime.getSnapshot().staged.get(id) ?? null,
      canSubmit: () => client.supports("session.submit"),
      setError: (text: string) => conversations.conversations.setError(text),
      schedules: kit.schedules,
    };
    return (id: string, text: string, hasAttachments: boolean) => gateSend(host, id, text, hasAttachments);
  }, [kit, window, conversations, busy]);
  return (
    <div className="talk-composer-area">
      <ScheduleConfirmCard drafts={kit.schedules} sessionId={sessionId} locale={locale} colleagueName={colleagueName} onCancelled={(task) => kit.drafts.setText(sessionId, task)} />
      <ComposerWarnings
        locale={locale}
        readOnly={readOnly}
        failure={kit.runtime.connectionFailure(failure)}
        attachmentProblem={problem}
        revoked={revoked}
        onChooseConnection={() => kit.runtime.openConnectionChooser()}
        onManageRoute={() => kit.runtime.manageConnection()}
        onOpenMenu={() => kit.runtime.openMenu()}
        onSwitchModel={(next) => void kit.runtime.choose(next)}
        onConfigureVision={() => window.openVisionSettings()}
      />
      <ComposerContextRow sessionId={sessionId} locale={locale} writable={!readOnly} drafts={kit.drafts} attachments={kit.attachments} onSwitchWorkspace={() => void conversations.folders.pickAndOpen()} />
      <div className="talk-composer-line">
        <RuntimeMenuHost runtime={kit.runtime} />
        {children(problem !== null || revoked !== null, gate)}
      </div>
    </div>
  );
}
