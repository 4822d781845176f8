// The footer of a conversation: the draft, attach and mention, and the one
// button that sends, stops or checks the previous request.

import { useCallback, useLayoutEffect, useRef, useState, useSyncExternalStore, type RefObject } from "react";
import { chooseFile } from "../../model/desktop";
import { parseScheduleText } from "../../../ui/schedulePhrase/parseScheduleText";
import { isSendKey } from "../../../ui/controls/sendKey";
import type { AgentRecord } from "../../core/workspaceView";
import { selectedAgent } from "../../model/keys";
import type { ConversationModel } from "../shared/conversationModel";
import { agentDisplayName, agentTitle } from "../shared/labels";
import { agentName } from "../transcript/entryDisplay";
import {
  answeredQuestion,
  canSend,
  decideSubmit,
  draftWithAttachment,
  isRunning,
  openAsyncQuestions,
  primaryButton,
  type ComposerFacts,
} from "./composerRules";
import { MentionMenu, type MentionEntry } from "./MentionMenu";
import { mediaNotice } from "./mediaNotice";
import { scheduleCardsOf } from "./scheduleCards";
import "../../../ui/controls/controls.css";
import "./composer.css";
import { useT } from "../../../i18n/TranslationContext";

export interface ComposerProps {
  readonly model: ConversationModel;
  readonly disconnected: boolean;
  readonly scope: string;
  readonly focusRef?: RefObject<{ focus(): void } | null>;
  readonly showNotice: (text: string) => void;
  // Opens the colleague management panel.
  readonly openInspector?: () => void;
}

const ATTACH_EXTENSIONS = ["gif", "png", "jpg", "jpeg", "webp", "mp4", "m4v", "mov", "webm", "pdf", "zip", "xlsx", "md", "txt"];
const MIN_HEIGHT = 32;
const MAX_HEIGHT = 160;

function mentionEntries(agents: readonly AgentRecord[], locale: string): MentionEntry[] {
  return agents
    .filter((agent) => agent.kind === "colleague" && agent.state !== "archived")
    .map((agent) => ({ agent, name: agentDisplayName(agent) || agent.agentId, title: agentTitle(agent, locale) }));
}

export function Composer({ model, disconnected, scope, focusRef, showNotice, openInspector }: ComposerProps) {
  const { t, phrase, locale } = useT();
  const view = useSyncExternalStore(model.subscribe, model.getSnapshot);
  const area = useRef<HTMLTextAreaElement>(null);
  const [mentionOpen, setMentionOpen] = useState(false);
  const [attaching, setAttaching] = useState(false);
  const workspace = view.workspace;
  const conversation = workspace?.conversation ?? null;
  const agent = selectedAgent(workspace) ?? view.roster.find((entry) => entry.agentId === view.agentId);
  const name = agentName(agent);
  const hasConnection = Boolean(workspace?.connections?.defaultConnectionId);
  const questionPending = Boolean(conversation?.pendingQuestion);
  const running = isRunning(conversation);
  const asyncQuestions = openAsyncQuestions(conversation, model.supportsAsyncQuestions());
  const asyncRequestId = answeredQuestion(conversation, asyncQuestions);
  const connected = !disconnected;

  const facts: ComposerFacts = {
    loaded: workspace !== null,
    agentActive: agent?.state === "active",
    hasConnection,
    runtimeBlocked: view.runtimeBlocked,
    questionPending,
    draft: view.draft,
    sending: view.sending,
    runtimeChanging: view.runtimeChanging,
    running,
    pendingUnknown: view.pendingUnknown,
    connected,
  };

  useLayoutEffect(() => {
    if (focusRef) (focusRef as { current: { focus(): void } | null }).current = { focus: () => area.current?.focus() };
  }, [focusRef]);

  // The area grows with its content between two limits. An empty area is
  // one line: WebKit counts a wrapped placeholder in its scroll height.
  useLayoutEffect(() => {
    const node = area.current;
    if (!node) return;
    node.style.height = "auto";
    const content = view.draft === "" ? MIN_HEIGHT : node.scrollHeight;
    node.style.height = `${Math.min(MAX_HEIGHT, Math.max(MIN_HEIGHT, content))}px`;
  }, [view.draft, view.agentId, questionPending]);

  const submit = useCallback(() => {
    const decision = decideSubmit(facts, {
      asyncRequestId,
      schedulesSupported: model.supportsColleagueSchedules(),
      colleagueSelected: agent?.kind === "colleague",
      readSchedule: (text) => parseScheduleText(text),
    });
    switch (decision.kind) {
      case "answerAsync":
        void model.answerAsync(decision.requestId, view.draft, true);
        break;
      case "schedule":
        scheduleCardsOf(model).open({ scope, agentId: agent!.agentId, draft: decision.draft, typed: view.draft });
        model.setDraft("");
        openInspector?.();
        break;
      case "answer":
        void model.answerDraft();
        break;
      case "send":
        void model.send();
        break;
    }
  }, [facts, asyncRequestId, model, agent, view.draft, scope, openInspector]);

  const attach = async () => {
    if (attaching || disconnected) return;
    setAttaching(true);
    const mediaScope = model.mediaScope;
    try {
      const chosen = await chooseFile({ multiple: false, directory: false, filters: [{ name: phrase("attach"), extensions: ATTACH_EXTENSIONS }] });
      const path = Array.isArray(chosen) ? chosen[0] : chosen;
      if (!path || model.mediaScope !== mediaScope) return;
      const description = await model.describeMedia(path, mediaScope);
      if (description.state !== "ready") {
        showNotice(phrase(mediaNotice(description)));
        return;
      }
      const next = draftWithAttachment(model.getSnapshot().draft, path);
      if (next === null) {
        showNotice(phrase("fileRefFailed"));
        return;
      }
      model.setDraft(next);
      area.current?.focus();
    } catch {
      showNotice(phrase("fileRefFailed"));
    } finally {
      setAttaching(false);
    }
  };

  const colleagues = mentionEntries(workspace?.agents ?? [], locale);
  const button = primaryButton(running, view.pendingUnknown);
  const placeholder = !hasConnection
    ? t("ws.composer.noConnection")
    : t(questionPending ? "ws.question.composerPlaceholder" : "ws.composer.placeholder", { name });
  const blockedNote = view.runtimeBlocked && !questionPending && !running;

  if (agent?.state === "archived") {
    return (
      <div className="composer">
        <p className="composer-archived" role="note">
          {t("ws.composer.archived", { name })}
        </p>
      </div>
    );
  }

  return (
    <div className="composer">
      {blockedNote && (
        <div className="composer-blocked" role="note">
          <span>{t("ws.runtimeAccess.runBlocked")}</span>
          {openInspector && (
            <button type="button" className="ui-button" onClick={openInspector}>
              {t("ws.runtimeAccess.openInspector")}
            </button>
          )}
        </div>
      )}
      <div className="composer-row">
        <textarea
          ref={area}
          className="composer-input"
          aria-label={placeholder}
          placeholder={placeholder}
          value={view.draft}
          rows={1}
          disabled={!hasConnection || view.runtimeChanging}
          onChange={(event) => model.setDraft(event.target.value)}
          onKeyDown={(event) => {
            if (!isSendKey(event)) return;
            event.preventDefault();
            submit();
          }}
        />
        <div className="composer-buttons">
          <button type="button" className="ui-button composer-attach" aria-label={phrase("attach")} title={phrase("attach")} disabled={!hasConnection || disconnected || attaching} onClick={() => void attach()}>
            +
          </button>
          <button
            type="button"
            className="ui-button composer-mention"
            aria-label={phrase("mention")}
            title={phrase("mention")}
            aria-expanded={mentionOpen}
            disabled={!hasConnection || view.runtimeChanging}
            onClick={() => setMentionOpen((open) => !open)}
          >
            @
          </button>
          {button === "stop" && (
            <button type="button" className="ui-button composer-stop" disabled={disconnected || conversation?.state === "draining"} onClick={() => void model.cancel()}>
              {t("ws.composer.stop")}
            </button>
          )}
          {button === "verify" && (
            <button type="button" className="ui-button composer-verify" disabled={disconnected} onClick={() => void model.verifyPending()}>
              {t("ws.composer.verify")}
            </button>
          )}
          {button === "send" && (
            <button type="button" className="ui-button ui-button-primary composer-send" disabled={!canSend(facts)} onClick={submit}>
              {t("ws.composer.send")}
            </button>
          )}
          {asyncRequestId !== null && (
            <button type="button" className="ui-button ui-button-primary composer-send" disabled={view.draft.trim() === "" || disconnected} onClick={submit}>
              {t("ws.question.async.send")}
            </button>
          )}
        </div>
        {mentionOpen && (
          <MentionMenu
            entries={colleagues}
            label={phrase("mention")}
            onChoose={(chosen) => {
              model.setDraft(`${model.getSnapshot().draft}@${chosen} `);
              setMentionOpen(false);
              area.current?.focus();
            }}
            onClose={() => {
              setMentionOpen(false);
              area.current?.focus();
            }}
          />
        )}
      </div>
      {view.draft.trim() !== "" && <p className="composer-hint">{t("ws.composer.hint.keys")}</p>}
    </div>
  );
}
