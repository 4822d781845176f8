// The board's text table: the Chinese texts by default, the English ones
// laid over them key by key when the interface speaks English.

import { AUTOMATION_COPY_EN } from "./automationCopy.en";
import { AUTOMATION_COPY_ZH } from "./automationCopy.zh";

export type AutomationCopyKey = keyof typeof AUTOMATION_COPY_ZH;
export type AutomationCopy = Record<AutomationCopyKey, string>;

export const DEFAULT_AUTOMATION_COPY: AutomationCopy = AUTOMATION_COPY_ZH;
export const ENGLISH_AUTOMATION_COPY: Partial<AutomationCopy> = AUTOMATION_COPY_EN;

export function automationCopy(given?: Partial<AutomationCopy>): AutomationCopy {
  return given ? { ...DEFAULT_AUTOMATION_COPY, ...given } : DEFAULT_AUTOMATION_COPY;
}
