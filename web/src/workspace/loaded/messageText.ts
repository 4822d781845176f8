// Texts in the model's view are message keys until render time; Core keys
// have their own catalogue.

import { formatCoreMessage } from "../../i18n/core-messages";
import type { Translate } from "../../i18n/translator";

export function messageText(t: Translate, keyOrText: string): string {
  if (keyOrText.startsWith("core.")) return formatCoreMessage(keyOrText);
  return t(keyOrText);
}
