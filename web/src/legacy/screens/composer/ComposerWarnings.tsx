// The warnings above the composer and the way out of each: read-only
// history, a failing connection, images the route cannot read, a model no
// longer authorized.

import type { AttachmentProblem } from "../../model/composer/attachments";
import { composerText } from "../../model/composer/composerTexts";
import { runtimeText, type Locale } from "../../model/composer/runtimeTexts";

export interface ConnectionFailureWarning {
  readonly quota: boolean;
  readonly routeLabel: string;
  // The new-chat default's label, when one exists.
  readonly defaultLabel: string | null;
}

export interface ComposerWarningsProps {
  readonly locale: Locale;
  readonly readOnly: boolean;
  readonly failure: ConnectionFailureWarning | null;
  readonly attachmentProblem: AttachmentProblem | null;
  // The model the catalogue no longer authorizes, with its suggested replacement.
  readonly revoked: { readonly model: string; readonly recommended: string } | null;
  readonly onChooseConnection: () => void;
  readonly onManageRoute: () => void;
  readonly onConfigureVision: () => void;
  readonly onOpenMenu: () => void;
  readonly onSwitchModel: (model: string) => void;
}

export function ComposerWarnings(props: ComposerWarningsProps) {
  const { locale, failure, attachmentProblem, revoked } = props;
  const text = runtimeText.bind(null, locale);
  const failureHint = failure
    ? failure.defaultLabel
      ? text("failureDefaultHint", { default: failure.defaultLabel, route: failure.routeLabel })
      : text(failure.quota ? "failureQuotaHint" : "failureCredentialHint", { route: failure.routeLabel })
    : "";
  const capability = attachmentProblem === "image-unsupported" || attachmentProblem === "image-unknown";
  return (
    <div className="composer-warnings">
      {props.readOnly ? (
        <div className="composer-warning" role="note">
          <strong>{text("readOnlyTitle")}</strong>
          <p>{text("readOnlyBody")}</p>
          <button type="button" className="ui-link" onClick={props.onChooseConnection}>
            {text("readOnlyLink")}
          </button>
        </div>
      ) : null}
      {failure ? (
        <div className="composer-warning" role="alert">
          <strong>{text(failure.quota ? "failureQuota" : "failureInvalid")}</strong>
          <p>{failureHint}</p>
          <button type="button" className="ui-button" onClick={props.onChooseConnection}>
            {text("chooseAndContinue")}
          </button>
          <button type="button" className="ui-button" onClick={props.onManageRoute}>
            {text(failure.quota ? "reviewConnection" : "updateConnection")}
          </button>
        </div>
      ) : null}
      {attachmentProblem ? (
        <div className="composer-warning" role="alert">
          <p>{composerText(locale, attachmentProblem)}</p>
          {capability ? (
            <>
              <button type="button" className="ui-button" onClick={props.onConfigureVision}>
                {composerText(locale, "configureVision")}
              </button>
              <button type="button" className="ui-button" onClick={props.onOpenMenu}>
                {composerText(locale, "openModelList")}
              </button>
            </>
          ) : null}
        </div>
      ) : null}
      {revoked ? (
        <div className="composer-warning" role="alert">
          <p>{text("modelRevoked", { model: revoked.model })}</p>
          {revoked.recommended ? (
            <button type="button" className="ui-button" onClick={() => props.onSwitchModel(revoked.recommended)}>
              {text("switchTo", { model: revoked.recommended })}
            </button>
          ) : (
            <button type="button" className="ui-button" onClick={props.onOpenMenu}>
              {text("chooseModel")}
            </button>
          )}
        </div>
      ) : null}
    </div>
  );
}
