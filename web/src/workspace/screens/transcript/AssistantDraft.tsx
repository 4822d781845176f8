// The answer as it is being written, and the report that its first words
// reached the screen.

import { useEffect, useLayoutEffect, useRef, useSyncExternalStore, type ReactNode } from "react";
import type { AgentRecord } from "../../core/workspaceView";
import type { ConversationModel } from "../shared/conversationModel";
import { DraftTimingLine } from "../wait/DraftTimingLine";
import { agentName } from "./entryDisplay";
import { useT } from "../../../i18n/TranslationContext";

export interface AssistantDraftProps {
  readonly model: ConversationModel;
  readonly agent: AgentRecord | null | undefined;
  readonly avatar?: ReactNode;
  readonly follow: () => void;
}

// Visible, laid out and at least partly inside the window.
function onScreen(element: HTMLElement | null): boolean {
  if (document.visibilityState !== "visible" || !element?.isConnected) return false;
  const box = element.getBoundingClientRect();
  return box.width > 0 && box.height > 0 && box.bottom > 0 && box.right > 0 && box.top < window.innerHeight && box.left < window.innerWidth;
}

export function AssistantDraft({ model, agent, avatar, follow }: AssistantDraftProps) {
  const { t } = useT();
  const preview = useSyncExternalStore(model.subscribeAssistantPreview, model.getAssistantPreviewSnapshot);
  const bubble = useRef<HTMLDivElement>(null);
  const reported = useRef<string | null>(null);
  const followRef = useRef(follow);
  followRef.current = follow;

  const seq = preview?.seq ?? null;
  useLayoutEffect(() => {
    if (seq !== null) followRef.current();
  }, [seq]);

  const attemptId = preview?.attemptId ?? null;
  useEffect(() => {
    if (!preview || attemptId === null || reported.current === attemptId) return;
    let frames: number[] = [];
    const cancel = () => {
      frames.forEach((frame) => cancelAnimationFrame(frame));
      frames = [];
    };
    const check = () => {
      cancel();
      frames.push(
        requestAnimationFrame(() =>
          frames.push(
            requestAnimationFrame(() => {
              if (reported.current === attemptId || !onScreen(bubble.current)) return;
              reported.current = attemptId;
              model.paintAssistantPreview(model.getAssistantPreviewSnapshot() ?? preview);
            }),
          ),
        ),
      );
    };
    check();
    document.addEventListener("visibilitychange", check);
    window.addEventListener("scroll", check, { capture: true, passive: true });
    return () => {
      cancel();
      document.removeEventListener("visibilitychange", check);
      window.removeEventListener("scroll", check, { capture: true });
    };
    // The record's text grows within one attempt; the report is per attempt.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [model, attemptId]);

  if (!preview) return null;
  return (
    <div className="transcript-row transcript-assistant transcript-draft">
      <div className="transcript-name">
        {agentName(agent)} <DraftTimingLine model={model} />
      </div>
      <div className="transcript-assistant-body">
        <span className="transcript-avatar" aria-hidden="true">
          {avatar}
        </span>
        <div ref={bubble} className="transcript-bubble transcript-bubble-assistant transcript-bubble-draft" aria-label={t("ws.preview.label")} role="group">
          {preview.text}
        </div>
      </div>
    </div>
  );
}
