// The phone companion's invitations and statuses, checked before anything
// is drawn: a QR code shows only for an invitation whose deep link is
// exactly the one its own fields rebuild.

import { isObject, type JsonObject } from "../../../lib/json";

export interface PairingInvitation {
  readonly challengeId: string;
  readonly pairingCode: string;
  readonly accountRegion: string;
  readonly expiresAt: number;
  readonly qrPayload: string;
}

export interface DesktopIdentity {
  readonly label: string;
  readonly platform: string;
  readonly publicKeyThumbprint: string;
}

export interface SignInInvitation {
  readonly challengeId: string;
  readonly authorizationCode: string;
  readonly accountRegion: string;
  readonly expiresAt: number;
  readonly desktop: DesktopIdentity;
  readonly qrPayload: string;
}

const CHALLENGE = /^[A-Za-z0-9._~-]{1,160}$/;
const PAIRING_CODE = /^TAVO_(?!AUTH_)[A-Za-z0-9_-]{11,123}$/;
const AUTHORIZATION_CODE = /^TAVO_AUTH_[A-Za-z0-9_-]{22,118}$/;
const THUMBPRINT = /^[0-9a-f]{64}$/;
const REGIONS = new Set(["cn", "global"]);
const PLATFORMS = new Set(["macos", "windows", "linux"]);

export const pairingLink = (region: string, code: string, expiresAt: number) => `tavo://pair?v=1&region=${region}&code=${code}&expires=${Math.floor(expiresAt / 1000)}`;
export const signInLink = (region: string, code: string, expiresAt: number) => `tavo://authorize-desktop?v=1&region=${region}&code=${code}&expires=${Math.floor(expiresAt / 1000)}`;

const isText = (value: unknown, pattern: RegExp): value is string => typeof value === "string" && pattern.test(value);
const isFuture = (value: unknown, now: number): value is number => typeof value === "number" && Number.isSafeInteger(value) && value > now;

function common(value: JsonObject, now: number): boolean {
  return value.protocolVersion === 1 && REGIONS.has(value.accountRegion as string) && isText(value.challengeId, CHALLENGE) && isFuture(value.expiresAt, now) && value.state === "pending";
}

export function readPairingInvitation(value: unknown, now: number): PairingInvitation | null {
  if (!isObject(value) || !common(value, now) || !isText(value.pairingCode, PAIRING_CODE)) return null;
  const invitation = { challengeId: value.challengeId as string, pairingCode: value.pairingCode, accountRegion: value.accountRegion as string, expiresAt: value.expiresAt as number };
  if (value.qrPayload !== pairingLink(invitation.accountRegion, invitation.pairingCode, invitation.expiresAt)) return null;
  return { ...invitation, qrPayload: value.qrPayload };
}

function readDesktop(value: unknown): DesktopIdentity | null {
  if (!isObject(value)) return null;
  const { label, platform, publicKeyThumbprint } = value;
  if (typeof label !== "string" || label.length < 1 || label.length > 120) return null;
  if (!PLATFORMS.has(platform as string) || !isText(publicKeyThumbprint, THUMBPRINT)) return null;
  return { label, platform: platform as string, publicKeyThumbprint };
}

export function readSignInInvitation(value: unknown, now: number): SignInInvitation | null {
  if (!isObject(value) || !common(value, now) || value.signedIn !== false || !isText(value.authorizationCode, AUTHORIZATION_CODE)) return null;
  const desktop = readDesktop(value.desktop);
  if (!desktop) return null;
  const invitation = { challengeId: value.challengeId as string, authorizationCode: value.authorizationCode, accountRegion: value.accountRegion as string, expiresAt: value.expiresAt as number, desktop };
  if (value.qrPayload !== signInLink(invitation.accountRegion, invitation.authorizationCode, invitation.expiresAt)) return null;
  return { ...invitation, qrPayload: value.qrPayload };
}

export interface SignInStatus {
  readonly signedIn: boolean;
  readonly state: string;
  readonly account: { readonly displayName: string; readonly region: string } | null;
}

const SIGN_IN_STATES = new Set(["pending", "approved", "consumed", "expired", "cancelled", "missing"]);

// A sign-in status holds only when it speaks of this invitation's desktop.
export function readSignInStatus(value: unknown, invitation: SignInInvitation): SignInStatus | null {
  if (!isObject(value) || value.protocolVersion !== 1 || typeof value.signedIn !== "boolean" || !SIGN_IN_STATES.has(value.state as string)) return null;
  const state = value.state as string;
  if (value.signedIn) {
    const account = value.account;
    const valid = state === "consumed" && value.challengeId === null && value.desktop === null && value.expiresAt === null && isObject(account) && typeof account.displayName === "string" && account.displayName.length > 0 && REGIONS.has(account.region as string);
    return valid ? { signedIn: true, state, account: { displayName: (account as JsonObject).displayName as string, region: (account as JsonObject).region as string } } : null;
  }
  if (value.challengeId !== invitation.challengeId || value.expiresAt !== invitation.expiresAt || value.account !== null || state === "missing") return null;
  if (state === "expired") return value.desktop === null ? { signedIn: false, state, account: null } : null;
  const desktop = readDesktop(value.desktop);
  const same = desktop !== null && desktop.label === invitation.desktop.label && desktop.platform === invitation.desktop.platform && desktop.publicKeyThumbprint === invitation.desktop.publicKeyThumbprint;
  return same ? { signedIn: false, state, account: null } : null;
}

export interface PairingStatus {
  readonly state: string;
  readonly mobile: DesktopIdentity | null;
}

const PAIRING_FINAL = new Set(["approved", "rejected", "consumed", "expired", "cancelled"]);
export const pairingFinal = (state: string) => PAIRING_FINAL.has(state);

export function readPairingStatus(value: unknown): PairingStatus | null {
  if (!isObject(value) || typeof value.state !== "string") return null;
  const mobile = isObject(value.mobile) ? value.mobile : null;
  const phone = mobile && typeof mobile.label === "string" && typeof mobile.platform === "string" && typeof mobile.publicKeyThumbprint === "string" ? { label: mobile.label, platform: mobile.platform, publicKeyThumbprint: mobile.publicKeyThumbprint } : null;
  return { state: value.state, mobile: phone };
}

// Whole seconds left, rounded up, never below zero.
export const secondsLeft = (expiresAt: number, now: number) => Math.max(0, Math.ceil((expiresAt - now) / 1000));

export const keySuffix = (thumbprint: string) => thumbprint.slice(-8).toUpperCase();

// An engine error as one short line: no control codes, single blanks, at most 240 units.
export function errorText(error: unknown): string {
  const raw = error instanceof Error ? error.message : String(error);
  return raw.replace(/[\u0000-\u001f\u007f]/g, " ").replace(/\s+/g, " ").trim().slice(0, 240);
}
