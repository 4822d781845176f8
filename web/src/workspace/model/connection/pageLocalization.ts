// The client's view of the page's languages and Core catalogues.

import { coreErrorRow } from "../../../i18n/core-error-catalog";
import { formatCoreMessage } from "../../../i18n/core-messages";
import { catalogueLanguage, currentLanguage } from "../../../i18n/languages";
import { supportedEntryFor } from "../../../i18n/registry";
import type { CoreLocalization } from "../../core/localization";

export const pageLocalization: CoreLocalization = {
  currentLanguage: () => currentLanguage(),
  fallbackOf: (language) => supportedEntryFor(catalogueLanguage(language)).fallback,
  coreErrorRow: (code) => coreErrorRow(code),
  formatCoreMessage: (key, language, params) => formatCoreMessage(key, language, params),
};
