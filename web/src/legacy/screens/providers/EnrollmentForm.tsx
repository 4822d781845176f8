// Enrolling with Tavo Control, or re-enrolling a known connection, with a
// one-time code.

import { useId } from "react";
import { cancelEnrollment, enroll, enrollFormValid, setEnrollAddress, setEnrollId, setEnrollLabel } from "../../model/providers/enterpriseActions";
import type { PageProps } from "./pageProps";

const NAME_UNITS = 80;
const ID_UNITS = 64;
const CODE_UNITS = 256;

export function EnrollmentForm(props: PageProps & { formRef: React.RefObject<HTMLFormElement | null> }) {
  const { store, state, t } = props;
  const ids = { name: useId(), url: useId(), code: useId(), id: useId() };
  const reenrolling = state.selection?.id ? state.organizations?.connections.find((connection) => connection.id === state.selection?.id) : undefined;
  const form = state.enrollForm;
  const locked = state.organizations?.switchLocked ?? false;
  const enrolling = state.organizationBusy === "enroll";
  const ready = enrollFormValid(store) && state.organizationBusy === "";
  return (
    <form
      ref={props.formRef}
      className="provider-detail provider-enroll-form"
      onSubmit={(event) => {
        event.preventDefault();
        if (ready) void enroll(store, false);
      }}
    >
      <p className="settings-eyebrow">
        {t("managed")} · {reenrolling ? t("reenroll") : t("addOrganization")}
      </p>
      <h3>{reenrolling ? t("reenrollTitle") : t("addTitle")}</h3>
      <p className="settings-description">{reenrolling ? t("reenrollDescription") : t("addDescription")}</p>
      <label htmlFor={ids.name}>{t("organizationName")}</label>
      <input id={ids.name} className="ui-input" maxLength={NAME_UNITS} placeholder={t("organizationNamePlaceholder")} value={form.label} onChange={(event) => setEnrollLabel(store, event.target.value)} />
      <label htmlFor={ids.url}>{t("organizationUrl")}</label>
      <input id={ids.url} className="ui-input" type="url" placeholder={t("organizationUrlPlaceholder")} value={form.gatewayUrl} onChange={(event) => setEnrollAddress(store, event.target.value)} />
      <p className="settings-description">{t("organizationUrlHint")}</p>
      <label htmlFor={ids.code}>{t("registrationCode")}</label>
      <input id={ids.code} className="ui-input" type="password" autoComplete="off" maxLength={CODE_UNITS} value={state.enrollCode} onChange={(event) => store.patch({ enrollCode: event.target.value })} />
      <p className="settings-description">{t("registrationCodeHint")}</p>
      {reenrolling ? null : (
        <details className="settings-disclosure">
          <summary>{t("advanced")}</summary>
          <label htmlFor={ids.id}>{t("organizationId")}</label>
          <input id={ids.id} className="ui-input" maxLength={ID_UNITS} value={form.id} onChange={(event) => setEnrollId(store, event.target.value)} />
          <p className="settings-description">{t("organizationIdHint")}</p>
        </details>
      )}
      <p className="settings-description">{t("enrollmentSafety")}</p>
      <div className="provider-actions">
        <button type="button" className="ui-button" disabled={enrolling} onClick={() => cancelEnrollment(store)}>
          {t("cancel")}
        </button>
        {!reenrolling && !locked ? (
          <button type="button" className="ui-button ui-button-primary" disabled={!ready} onClick={() => void enroll(store, true)}>
            {enrolling ? t("enrolling") : t("enrollAndUse")}
          </button>
        ) : null}
        <button type="submit" className="ui-button" disabled={!ready}>
          {enrolling ? t("enrolling") : reenrolling ? t("reenrollSave") : t("enrollOnly")}
        </button>
      </div>
    </form>
  );
}
