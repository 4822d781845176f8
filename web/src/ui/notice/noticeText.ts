// The text of an error or sync value of the model: Core error keys read from
// their catalogue, Workspace keys from theirs, anything else as it came.

import { errorMessageFor } from "../../i18n/core-messages";
import { isCatalogueKey } from "../../i18n/catalogues";
import type { Translate } from "../../i18n/translator";

export function noticeText(value: string, t: Translate, language: string): string {
  const rest = value.startsWith("Error: ") ? value.slice("Error: ".length) : value;
  const core = errorMessageFor(rest, language);
  if (core !== undefined) return core;
  if (isCatalogueKey(value)) return t(value);
  return value;
}
