// The words of the wait views.

import type { Translate } from "../../../i18n/translator";
import type { PairedStage } from "../../model/runs/pairedStages";
import { toolKind } from "./waitActions";
import type { WaitState } from "./waitState";

export function toolText(t: Translate, activity: PairedStage | null): string {
  return t(`ws.wait.tool.${toolKind(activity?.toolName)}`);
}

export function phaseText(t: Translate, state: WaitState, runtime: string): string {
  return t(`ws.wait.${state.phase}`, { runtime, name: toolText(t, state.activity) });
}

// "Reading a file · notes.md · Call 2": what the open tool works on.
export function activityText(t: Translate, state: WaitState): string | null {
  const { activity } = state;
  if (!activity) return null;
  const name = toolText(t, activity);
  const parts = [activity.ended ? t("ws.wait.tool.done", { name }) : name];
  if (activity.targetLabel) parts.push(activity.targetLabel);
  parts.push(t("ws.wait.tool.call", { n: activity.call ?? state.toolCount }));
  return parts.join(" · ");
}

const DRAFT_OWN_LABELS = ["tool", "question", "approval", "queued", "thinking"];

export function draftLabel(t: Translate, state: WaitState, runtime: string): string {
  const key = state.phase === "finalizing" ? "finalizing" : DRAFT_OWN_LABELS.includes(state.phase) ? state.phase : "output";
  return t(`ws.wait.${key}`, { runtime, name: toolText(t, state.activity) });
}
