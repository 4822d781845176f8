// The version history of the runtime's command-line program.

import type { RuntimeBinding } from "./versionStatus";
import { useT } from "../../../i18n/TranslationContext";

export interface RuntimeVersionNoteProps {
  readonly runtimeId: string | null;
  readonly binding: RuntimeBinding | null;
}

export function RuntimeVersionNote({ runtimeId, binding }: RuntimeVersionNoteProps) {
  const { t } = useT();
  if (!runtimeId || !binding || binding.runtimeId !== runtimeId) return null;
  const { status } = binding;
  const unknownVersion = t("ws.runtimeVersion.unknownVersion");
  if (!status) {
    return (
      <div className="cards-version">
        <strong>{t("ws.runtimeVersion.title")}</strong>
        <p>{t("ws.runtimeVersion.invalid")}</p>
      </div>
    );
  }
  const last =
    status.lastSuccessfulVersion ?? (status.change === "no_history" ? t("ws.runtimeVersion.noSuccess") : unknownVersion);
  return (
    <div className="cards-version">
      <strong>{t("ws.runtimeVersion.title")}</strong>
      <dl>
        <dt>{t("ws.runtimeVersion.last")}</dt>
        <dd>{last}</dd>
        <dt>{t("ws.runtimeVersion.current")}</dt>
        <dd>{status.currentVersion ?? unknownVersion}</dd>
      </dl>
      <p>{t(`ws.runtimeVersion.${status.change}`, { from: status.lastSuccessfulVersion ?? "", to: status.currentVersion ?? "" })}</p>
      {status.compatibility !== "unknown" && <p>{t(`ws.runtimeVersion.${status.compatibility}`)}</p>}
      {status.binaryChanged === true && <p>{t("ws.runtimeVersion.binaryChanged")}</p>}
      {status.requiresRetrust && <p>{t("ws.runtimeVersion.retrust")}</p>}
    </div>
  );
}
