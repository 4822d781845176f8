// Confirming the removal of a saved personal connection.

import { ModalDialog } from "../../../ui/dialog/ModalDialog";
import type { PersonalConnection } from "../../model/providers/providerRecords";
import type { PageText } from "./texts";

export function RemoveConnectionDialog(props: {
  connection: PersonalConnection;
  providerLabel: string;
  pending: boolean;
  t: PageText;
  onCancel: () => void;
  onConfirm: () => void;
}) {
  const { connection, providerLabel, pending, t } = props;
  return (
    <ModalDialog title={t("removePersonalTitle")} className="provider-remove-dialog" closable={!pending} onClose={props.onCancel}>
      <p className="settings-eyebrow">{t("removePersonalKicker")}</p>
      <p>{t("removePersonalConfirm", { name: connection.label, provider: providerLabel })}</p>
      <dl className="provider-facts">
        <dt>{t("connectionName")}</dt>
        <dd>{connection.label}</dd>
        <dt>{t("profile")}</dt>
        <dd>{providerLabel}</dd>
        <dt>{t("model")}</dt>
        <dd>{connection.model}</dd>
      </dl>
      <p>{t("removePersonalHistory")}</p>
      <p>
        <strong>{t("removePersonalIrreversible")}</strong>
      </p>
      <div className="dialog-actions">
        <button type="button" className="ui-button" autoFocus disabled={pending} onClick={props.onCancel}>
          {t("cancel")}
        </button>
        <button type="button" className="ui-button ui-button-danger" disabled={pending} onClick={props.onConfirm}>
          {pending ? t("removingPersonal") : t("removePersonal")}
        </button>
      </div>
    </ModalDialog>
  );
}
