// What a failed settings write tells the user: a refusal carries the Core's
// own reason (nothing changed), anything else left the outcome open.

import { MessageKeyError } from "../../../core/errors";
import { NOTICE } from "../../../model/notices";
import { isRefusal } from "../../../model/refusal";

export function failureNotice(failure: unknown, unknownKey: string): string {
  if (isRefusal(failure)) return failure.messageKey;
  if (failure instanceof MessageKeyError && failure.messageKey !== NOTICE.invalidView) return failure.messageKey;
  return unknownKey;
}
