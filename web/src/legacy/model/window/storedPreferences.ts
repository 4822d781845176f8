// The window's remembered choices in browser storage. A value that cannot be
// read counts as missing; a write that fails is dropped.

import { pageStorage, readText, writeText } from "../../engine/storage";

export const ZONE_KEY = "tavo.zone";
export const WORKBENCH_PLACE_KEY = "tavo.workbench.place";
export const PINS_KEY = "tavo.pins";
export const APPROVAL_KEY = "tavo.approval";
export const EXECUTION_VIEW_KEY = "tavo.executionView.v1";

export const APPROVAL_MODES = ["", "suggest", "auto-edit", "full-auto"] as const;
export type ApprovalMode = (typeof APPROVAL_MODES)[number];
export const EXECUTION_VIEWS = ["concise", "standard", "debug"] as const;
export type ExecutionView = (typeof EXECUTION_VIEWS)[number];

export const readStored = (key: string): string | null => readText(pageStorage(), key);
export const writeStored = (key: string, text: string): void => writeText(pageStorage(), key, text);

export function readPins(): string[] {
  const text = readStored(PINS_KEY);
  if (text === null) return [];
  try {
    const value: unknown = JSON.parse(text);
    return Array.isArray(value) ? value.filter((id): id is string => typeof id === "string") : [];
  } catch {
    return [];
  }
}

export function readApproval(): ApprovalMode {
  const text = readStored(APPROVAL_KEY);
  return (APPROVAL_MODES as readonly string[]).includes(text ?? "") ? (text as ApprovalMode) : "";
}

export function readExecutionView(): ExecutionView {
  const text = readStored(EXECUTION_VIEW_KEY);
  return (EXECUTION_VIEWS as readonly string[]).includes(text ?? "") ? (text as ExecutionView) : "concise";
}
