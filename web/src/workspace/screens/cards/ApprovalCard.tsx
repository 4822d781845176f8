// One approval the user answers: a new colleague (with an editable draft),
// a group, a repeating schedule, an external tool call, a guidance change or
// a shared memory note. A card sends at most one answer at a time and never
// resends; the model settles an answer that got no reply.

import { useRef, useState, type ReactNode } from "react";
import { Icon, type IconName } from "../../../ui/icons/Icon";
import type { AgentRecord } from "../../core/workspaceView";
import { UNPROTECTED_PLATFORM, type RuntimePlatform } from "../../core/runtimePlatform";
import {
  MIN_GROUP_MEMBERS,
  approvalKind,
  colleagueConfirmable,
  draftText,
  groupMembers,
  initialDraft,
  namesakes,
  offeredTiers,
  type ApprovalEntry,
  type ApprovalKind,
  type ColleagueDraft,
  type RuntimeChoice,
} from "./approvalRules";
import { ColleagueDraftForm } from "./ColleagueDraftForm";
import { useT } from "../../../i18n/TranslationContext";

// What answers the card: the Workspace model, or a group channel, which
// knows no runtimes, agents or platform and answers yes or no alone.
export interface ApprovalResponder {
  readonly respond: (card: ApprovalEntry, approved: boolean, draft?: ColleagueDraft) => Promise<void>;
  readonly runtimes: readonly RuntimeChoice[];
  readonly agents: readonly AgentRecord[];
  readonly platform: RuntimePlatform | null;
}

export interface ApprovalCardProps {
  readonly card: ApprovalEntry;
  readonly responder: ApprovalResponder;
  readonly disabled: boolean;
  readonly onRestoreArchived?: (agent: AgentRecord) => Promise<void>;
}

const ICONS: Readonly<Record<ApprovalKind, IconName>> = {
  agent_create: "person",
  group_create: "people",
  schedule_create: "clock",
  extension_call: "settings",
  instruction_update: "edit",
  memory_promote: "folder",
};

interface Layout {
  readonly title: string;
  readonly body: ReactNode;
  readonly boundary?: string;
  readonly decline: string;
  readonly confirm: string;
  readonly confirmable: boolean;
}

function Pre({ text }: { readonly text: string }) {
  return <pre className="cards-pre">{text}</pre>;
}

export function ApprovalCard({ card, responder, disabled, onRestoreArchived }: ApprovalCardProps) {
  const { locale, t, phrase } = useT();
  const kind = approvalKind(card);
  const platform = responder.platform ?? UNPROTECTED_PLATFORM;
  // The draft is copied once, when the card is first shown; a new approval id gives a new card.
  const [draft, setDraft] = useState(() => initialDraft(card, platform));
  const [busy, setBusy] = useState(false);
  const [restoreFailed, setRestoreFailed] = useState(false);
  const running = useRef(false);
  if (!kind) return null;
  const off = busy || disabled;

  // Runs one action under the busy mark; nothing while one runs or the card is disabled.
  const guarded = async (work: () => Promise<void>) => {
    if (running.current || disabled) return;
    running.current = true;
    setBusy(true);
    try {
      await work();
    } catch {
      // The model reports a failed answer in its error line; the card only clears its mark.
    } finally {
      running.current = false;
      setBusy(false);
    }
  };

  const layout = ((): Layout => {
    const text = (key: string) => draftText(card, key);
    switch (kind) {
      case "extension_call":
        return {
          title: t("ws.extensionApproval.label"),
          body: (
            <>
              <h4 className="cards-heading">
                {text("sourceName")} / {text("toolName")}
              </h4>
              <p>{t(text("action") === "read" ? "ws.extensionApproval.read" : "ws.extensionApproval.exec")}</p>
              <Pre text={text("target")} />
            </>
          ),
          boundary: t("ws.extensionApproval.boundary"),
          decline: t("ws.extensionApproval.decline"),
          confirm: t("ws.extensionApproval.confirm"),
          confirmable: true,
        };
      case "instruction_update":
      case "memory_promote": {
        const memory = kind === "memory_promote";
        return {
          title: phrase(memory ? "memoryApproval" : "instructionApproval"),
          body: (
            <>
              <h4 className="cards-heading">{memory ? phrase("sharedWorkspaceMemory") : text("file")}</h4>
              <Pre text={text("content")} />
            </>
          ),
          boundary: phrase(memory ? "memoryBoundary" : "instructionBoundary"),
          decline: phrase("groupDecline"),
          confirm: phrase("confirmChange"),
          confirmable: true,
        };
      }
      case "group_create": {
        const members = groupMembers(card);
        return {
          title: phrase("groupApproval"),
          body: (
            <>
              <h4 className="cards-heading">{text("name")}</h4>
              <p className="cards-label">{t("ws.channels.members")}</p>
              <ul className="cards-members">
                {members.map((member, index) => (
                  <li key={index}>{member}</li>
                ))}
              </ul>
            </>
          ),
          boundary: phrase("groupBoundary"),
          decline: phrase("groupDecline"),
          confirm: phrase("groupConfirm"),
          confirmable: members.length >= MIN_GROUP_MEMBERS,
        };
      }
      case "schedule_create":
        return {
          title: t("ws.scheduleApproval.label"),
          body: (
            <>
              <h4 className="cards-heading">{t("ws.scheduleApproval.title", { name: text("title") })}</h4>
              <p>
                {text("timing")} · {text("tz")}
              </p>
              <details className="cards-fold">
                <summary>{t("ws.scheduleApproval.details")}</summary>
                <Pre text={text("task")} />
                <p className="cards-note">{t("ws.scheduleApproval.boundary")}</p>
              </details>
            </>
          ),
          boundary: t("ws.scheduleApproval.boundary"),
          decline: t("ws.scheduleApproval.decline"),
          confirm: t("ws.scheduleApproval.confirm"),
          confirmable: true,
        };
      case "agent_create": {
        const same = namesakes(responder.agents, draft.displayName, locale);
        const archived = same.archived;
        const restore =
          archived && onRestoreArchived
            ? () =>
                void guarded(async () => {
                  setRestoreFailed(false);
                  try {
                    await onRestoreArchived(archived);
                  } catch {
                    setRestoreFailed(true);
                  }
                })
            : null;
        return {
          title: t("ws.approval.label"),
          body: (
            <>
              <h4 className="cards-heading">{t("ws.approval.draftTitle")}</h4>
              <ColleagueDraftForm
                cardId={card.id}
                draft={draft}
                onChange={setDraft}
                runtimes={responder.runtimes}
                tiers={offeredTiers(platform)}
                writeProtection={platform.systemWriteProtection}
                projectOptions={Array.isArray(card.projectOptions) ? card.projectOptions.filter((option): option is string => typeof option === "string") : []}
                namesakes={same}
                busy={off}
                restoreFailed={restoreFailed}
                onRestore={restore}
              />
            </>
          ),
          boundary: t("ws.approval.boundary"),
          decline: t("ws.approval.decline"),
          confirm: t("ws.approval.confirm"),
          confirmable: colleagueConfirmable(draft, responder.runtimes),
        };
      }
    }
  })();

  const answer = (approved: boolean) =>
    void guarded(() => responder.respond(card, approved, approved && kind === "agent_create" ? draft : undefined));

  return (
    <section id={`approval-${card.id}`} tabIndex={-1} className="cards-card cards-approval" role="group" aria-label={layout.title} data-kind={kind}>
      <header className="cards-head">
        <span className="cards-icon">
          <Icon name={ICONS[kind]} size={16} />
        </span>
        <h3 className="cards-title">{layout.title}</h3>
        <span className="cards-state">{phrase("pending")}</span>
      </header>
      {layout.body}
      <footer className="cards-foot">
        {layout.boundary && <p className="cards-note">{layout.boundary}</p>}
        <div className="cards-actions">
          <button type="button" className="ui-button" disabled={off} onClick={() => answer(false)}>
            {layout.decline}
          </button>
          <button type="button" className="ui-button ui-button-primary" disabled={off || !layout.confirmable} onClick={() => layout.confirmable && answer(true)}>
            {layout.confirm}
          </button>
        </div>
      </footer>
    </section>
  );
}
