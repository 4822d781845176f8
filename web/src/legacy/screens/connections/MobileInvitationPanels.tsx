// The two QR panels: signing this desktop in with the phone app, and
// pairing a phone with the confirmation of the exact device.

import { keySuffix, secondsLeft } from "../../model/connections/mobileInvitations";
import type { MobileState, MobileStore } from "../../model/connections/MobileStore";
import { SettingsNotice } from "../settings/SettingsLayout";
import type { MobileTexts } from "./MobilePairingPage";
import { useQrImage } from "./useQrImage";

const QR_STYLE = { width: 320, dark: "#28231F", light: "#FFFDF8" } as const;

interface PanelProps {
  readonly state: MobileState;
  readonly store: MobileStore;
  readonly texts: MobileTexts;
}

function QrCode({ payload, alt, kind, texts }: { readonly payload: string; readonly alt: string; readonly kind: string; readonly texts: MobileTexts }) {
  const image = useQrImage(payload, 0, QR_STYLE);
  if (image.state === "failed") return <SettingsNotice tone="error" title={String(image.error instanceof Error ? image.error.message : image.error).slice(0, 240)} />;
  if (image.state !== "ready") return <div className="connections-qr-placeholder" aria-label={texts.creating} />;
  return <img className="connections-qr" src={image.url} width={320} height={320} alt={alt} data-qr={kind} />;
}

function Countdown({ expiresAt, now, texts }: { readonly expiresAt: number; readonly now: number; readonly texts: MobileTexts }) {
  const seconds = secondsLeft(expiresAt, now);
  return <p className="settings-description" role="timer">{seconds > 0 ? texts.expires.replace("{{seconds}}", String(seconds)) : texts.expired}</p>;
}

function CodeRow({ label, code, state, store, texts }: PanelProps & { readonly label: string; readonly code: string }) {
  return (
    <div className="settings-item">
      <div className="settings-item-text">
        <strong>{label}</strong>
        <code className="settings-code">{code}</code>
      </div>
      <button type="button" className="ui-button" onClick={() => void store.copy((text) => navigator.clipboard.writeText(text))}>
        {state.copied ? texts.copied : texts.copy}
      </button>
    </div>
  );
}

function DeviceReview({ mark, title, label, platform, thumbprint, texts }: { readonly mark: string; readonly title: string; readonly label: string; readonly platform: string; readonly thumbprint: string; readonly texts: MobileTexts }) {
  return (
    <div className="connections-device">
      <span className="connections-device-mark" aria-hidden="true">{mark}</span>
      <div>
        <p className="settings-eyebrow">{title}</p>
        <strong>{label}</strong>
        <p className="settings-description">{`${platform.toUpperCase()} · ${texts.fingerprint.replace("{{suffix}}", keySuffix(thumbprint))}`}</p>
      </div>
    </div>
  );
}

export function SignInPanel({ state, store, texts }: PanelProps) {
  const invitation = state.signIn!;
  const latest = state.signInStatus?.state ?? "pending";
  const signedIn = state.signInStatus?.signedIn === true;
  const active = state.now < invitation.expiresAt && !signedIn && latest === "pending";
  return (
    <div className="connections-invitation" data-invitation="sign-in">
      <QrCode payload={invitation.qrPayload} alt={texts.authorizationQrAlt} kind="sign-in" texts={texts} />
      <Countdown expiresAt={invitation.expiresAt} now={state.now} texts={texts} />
      <p className="settings-description">{texts.authorizationInstructions}</p>
      <CodeRow label={texts.authorizationCode} code={invitation.authorizationCode} state={state} store={store} texts={texts} />
      <DeviceReview mark="PC" title={texts.accountMissing} label={invitation.desktop.label} platform={invitation.desktop.platform} thumbprint={invitation.desktop.publicKeyThumbprint} texts={texts} />
      {signedIn ? <SettingsNotice tone="success" title={texts.authorizationApproved} body={texts.authorizationApprovedBody} /> : null}
      {!signedIn && !active ? <SettingsNotice title={texts.expired} body={texts.cancelled} /> : null}
      {active ? <p className="settings-description" role="status">{texts.authorizationPending}</p> : null}
    </div>
  );
}

export function PairingPanel({ state, store, texts }: PanelProps) {
  const invitation = state.pairing!;
  const status = state.pairingStatus;
  const latest = status?.state ?? "pending";
  const unexpired = state.now < invitation.expiresAt;
  const waiting = unexpired && (latest === "pending" || latest === "claimed");
  const phone = latest === "claimed" && unexpired ? status?.mobile : null;
  return (
    <div className="connections-invitation" data-invitation="pairing">
      <QrCode payload={invitation.qrPayload} alt={texts.qrAlt} kind="pairing" texts={texts} />
      <Countdown expiresAt={invitation.expiresAt} now={state.now} texts={texts} />
      <p className="settings-description">{texts.instructions}</p>
      <CodeRow label={texts.code} code={invitation.pairingCode} state={state} store={store} texts={texts} />
      {phone ? (
        <>
          <DeviceReview mark="PH" title={texts.device} label={phone.label} platform={phone.platform} thumbprint={phone.publicKeyThumbprint} texts={texts} />
          <div className="settings-notice-actions">
            <button type="button" className="ui-button" disabled={!store.canDecide()} onClick={() => void store.decide(false)}>
              {texts.reject}
            </button>
            <button type="button" className="ui-button" disabled={!store.canDecide()} onClick={() => void store.decide(true)}>
              {texts.approve}
            </button>
          </div>
        </>
      ) : null}
      {latest === "approved" || latest === "consumed" ? <SettingsNotice tone="success" title={texts.approved} body={texts.approvedBody} /> : null}
      {latest === "rejected" ? <SettingsNotice tone="warning" title={texts.rejected} /> : null}
      {waiting && !phone ? <p className="settings-description" role="status">{texts.pending}</p> : null}
      {!waiting && !["approved", "consumed", "rejected"].includes(latest) ? <SettingsNotice title={texts.expired} body={texts.cancelled} /> : null}
    </div>
  );
}
