// The WeChat QR login: the code drawn on this computer, the phase texts and
// one action (cancel an active login, retry an ended one).

import { clip, loginAction, loginTexts, type GatewayLogin } from "../../model/connections/gateways";
import type { GatewayStore } from "../../model/connections/GatewayStore";
import { useQrImage } from "./useQrImage";
import type { GatewayTexts } from "./GatewaySettings";

const QR_STYLE = { width: 260, dark: "#111114", light: "#f5f1ea" } as const;

function QrFigure({ login, texts }: { readonly login: GatewayLogin; readonly texts: GatewayTexts }) {
  const image = useQrImage(login.qrPayload, login.qrRevision, QR_STYLE);
  if (image.state === "none") return <div className="connections-qr-placeholder" aria-hidden="true">▦</div>;
  if (image.state === "failed") return <p className="settings-notice settings-tone-error" role="alert">{texts.qrFailed}</p>;
  if (image.state === "loading") return <p className="settings-empty" role="status">{texts.qrLoading}</p>;
  return (
    <figure className="connections-qr">
      <img src={image.url} width={260} height={260} alt={texts.qrAlt} data-qr="weixin-login" />
      <figcaption>{texts.localOnly}</figcaption>
    </figure>
  );
}

export function WeixinLoginPanel({ login, error, store, texts, locale }: { readonly login: GatewayLogin; readonly error: string | null; readonly store: GatewayStore; readonly texts: GatewayTexts; readonly locale: string }) {
  const { title, body, hint } = loginTexts(login);
  const action = loginAction(login);
  const failed = login.phase === "failed";
  const deadline = login.deadlineAt === undefined ? null : new Date(login.deadlineAt).toLocaleTimeString(locale, { hour: "2-digit", minute: "2-digit" });
  return (
    <div className="connections-login" data-phase={login.phase}>
      <QrFigure login={login} texts={texts} />
      <div className="connections-login-text">
        <div role={failed ? "alert" : "status"} aria-live={failed ? "assertive" : "polite"}>
          <p className="settings-eyebrow">{texts.linkEyebrow}</p>
          <h3>{texts[title as keyof GatewayTexts]}</h3>
          <p>{texts[body as keyof GatewayTexts]}</p>
          {hint ? <p className="settings-description">{texts[hint as keyof GatewayTexts]}</p> : null}
          {error ? <p className="settings-description">{clip(error)}</p> : null}
          {deadline ? <p className="settings-description">{`${texts.expires} ${deadline}`}</p> : null}
        </div>
        {action === "cancel" ? (
          <button type="button" className="ui-button" onClick={() => void store.cancelLogin()}>
            {texts.cancel}
          </button>
        ) : null}
        {action === "retry" ? (
          <button type="button" className="ui-button" onClick={() => void store.startLogin()}>
            {texts.retry}
          </button>
        ) : null}
      </div>
    </div>
  );
}
