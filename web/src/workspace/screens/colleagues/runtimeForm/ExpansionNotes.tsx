// What a user should know before relying on an expansion engine: it brings
// the computer's own extensions along and is not yet verified.

import type { Translate } from "../../../../i18n/translator";
import { isExpansion } from "./runtimeFormRules";

export function ExpansionNotes({ runtimeId, t }: { readonly runtimeId: string; readonly t: Translate }) {
  if (!isExpansion(runtimeId)) return null;
  return (
    <>
      <p className="settings-note">{t("ws.runtimeExpansion.extensionsInherited")}</p>
      <p className="settings-note">{t("ws.runtimeExpansion.unverified")}</p>
    </>
  );
}
