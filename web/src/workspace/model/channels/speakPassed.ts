// The message that asks a colleague who passed on a turn to reply after all.
// The earlier text is quoted with full-width at signs, so quoting it never
// mentions anyone again.

import { MAX_MESSAGE_LENGTH } from "./channelIds";

export const MAX_ASK_LENGTH = 200;
const FORBIDDEN_IN_ASK = /[\u0000-\u001f\u007f@]/;

export function isAskText(text: string): boolean {
  return text.trim() !== "" && text.length <= MAX_ASK_LENGTH && !FORBIDDEN_IN_ASK.test(text);
}

export function speakPassedMessage(agentId: string, askText: string, earlierText: string): string {
  const prefix = `@${agentId} ${askText}\n\n`;
  const quoted = earlierText.replaceAll("@", "\uFF20");
  if (prefix.length + quoted.length <= MAX_MESSAGE_LENGTH) return prefix + quoted;
  return `${prefix}${cutUtf16(quoted, MAX_MESSAGE_LENGTH - prefix.length - 1)}…`;
}

// Never leaves half of a surrogate pair at the cut.
function cutUtf16(text: string, length: number): string {
  if (length <= 0) return "";
  const code = text.charCodeAt(length - 1);
  const end = code >= 0xd800 && code <= 0xdbff ? length - 1 : length;
  return text.slice(0, end);
}
