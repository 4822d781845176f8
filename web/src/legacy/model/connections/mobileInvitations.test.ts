import { describe, expect, it } from "vitest";
import { errorText, keySuffix, readPairingInvitation, readSignInInvitation, readSignInStatus, secondsLeft } from "./mobileInvitations";

const NOW = 1_700_000_000_000;
const EXPIRES = NOW + 120_500;
const CODE = "TAVO_Pk3v9QmZx2Lw7R";
const pairing = (change: Record<string, unknown> = {}) => ({
  protocolVersion: 1,
  accountRegion: "global",
  challengeId: "pair-1",
  pairingCode: CODE,
  expiresAt: EXPIRES,
  state: "pending",
  qrPayload: `tavo://pair?v=1&region=global&code=${CODE}&expires=${Math.floor(EXPIRES / 1000)}`,
  ...change,
});

describe("a pairing invitation", () => {
  it("is accepted with the exact deep link", () => {
    expect(readPairingInvitation(pairing(), NOW)?.qrPayload).toBe("tavo://pair?v=1&region=global&code=TAVO_Pk3v9QmZx2Lw7R&expires=1700000120");
  });

  it.each([
    ["an expiry in milliseconds in the link", { qrPayload: `tavo://pair?v=1&region=global&code=${CODE}&expires=${EXPIRES}` }],
    ["another version in the link", { qrPayload: `tavo://pair?v=2&region=global&code=${CODE}&expires=${Math.floor(EXPIRES / 1000)}` }],
    ["the sign-in prefix", { pairingCode: "TAVO_AUTH_Pk3v9QmZx2Lw7R" }],
    ["a code too short", { pairingCode: "TAVO_abc" }],
    ["an expiry already past", { expiresAt: NOW }],
    ["an unsafe expiry", { expiresAt: 2 ** 60 }],
    ["an unknown region", { accountRegion: "eu" }],
    ["a challenge with a slash", { challengeId: "a/b" }],
    ["another state", { state: "claimed" }],
    ["another protocol", { protocolVersion: 2 }],
  ])("is refused with %s", (_, change) => {
    expect(readPairingInvitation(pairing(change), NOW)).toBeNull();
  });
});

const DESKTOP = { label: "Workstation", platform: "linux", publicKeyThumbprint: "ab".repeat(32) };
const AUTH = "TAVO_AUTH_Hq7Lm2Vx9Rt4Nc8Kp3Wz6Ys1";
const signIn = (change: Record<string, unknown> = {}) => ({
  protocolVersion: 1,
  accountRegion: "cn",
  challengeId: "auth-1",
  authorizationCode: AUTH,
  expiresAt: EXPIRES,
  signedIn: false,
  state: "pending",
  desktop: DESKTOP,
  qrPayload: `tavo://authorize-desktop?v=1&region=cn&code=${AUTH}&expires=${Math.floor(EXPIRES / 1000)}`,
  ...change,
});

describe("a sign-in invitation", () => {
  it("is accepted with the exact deep link", () => {
    expect(readSignInInvitation(signIn(), NOW)?.desktop).toEqual(DESKTOP);
  });

  it.each([
    ["a pairing code", { authorizationCode: CODE }],
    ["a signed-in desktop", { signedIn: true }],
    ["an upper-case thumbprint", { desktop: { ...DESKTOP, publicKeyThumbprint: "AB".repeat(32) } }],
    ["an unknown platform", { desktop: { ...DESKTOP, platform: "android" } }],
    ["an empty label", { desktop: { ...DESKTOP, label: "" } }],
    ["a pairing link", { qrPayload: `tavo://pair?v=1&region=cn&code=${AUTH}&expires=${Math.floor(EXPIRES / 1000)}` }],
  ])("is refused with %s", (_, change) => {
    expect(readSignInInvitation(signIn(change), NOW)).toBeNull();
  });
});

describe("a sign-in status", () => {
  const invitation = readSignInInvitation(signIn(), NOW)!;
  const waiting = { protocolVersion: 1, signedIn: false, state: "pending", challengeId: "auth-1", expiresAt: EXPIRES, desktop: DESKTOP, account: null };
  const done = { protocolVersion: 1, signedIn: true, state: "consumed", challengeId: null, expiresAt: null, desktop: null, account: { displayName: "Mei", region: "cn" } };
  it.each([
    ["waiting for the same desktop", waiting, true],
    ["for another challenge", { ...waiting, challengeId: "auth-2" }, false],
    ["with another expiry", { ...waiting, expiresAt: EXPIRES + 1 }, false],
    ["for another desktop key", { ...waiting, desktop: { ...DESKTOP, publicKeyThumbprint: "cd".repeat(32) } }, false],
    ["with an account before sign-in", { ...waiting, account: { displayName: "Mei", region: "cn" } }, false],
    ["missing", { ...waiting, state: "missing" }, false],
    ["expired without a desktop", { ...waiting, state: "expired", desktop: null }, true],
    ["expired with a desktop", { ...waiting, state: "expired" }, false],
    ["signed in", done, true],
    ["signed in but not consumed", { ...done, state: "approved" }, false],
    ["signed in still naming the challenge", { ...done, challengeId: "auth-1" }, false],
    ["signed in without a name", { ...done, account: { displayName: "", region: "cn" } }, false],
    ["of an unknown state", { ...waiting, state: "lost" }, false],
  ])("%s", (_, status, valid) => {
    expect(readSignInStatus(status, invitation) !== null).toBe(valid);
  });
});

describe("the countdown, key suffix and error text", () => {
  it.each([
    [NOW + 120_001, NOW, 121],
    [NOW + 1, NOW, 1],
    [NOW, NOW, 0],
    [NOW - 5_000, NOW, 0],
  ])("expiring at %i seen at %i leaves %i seconds", (expiresAt, now, seconds) => {
    expect(secondsLeft(expiresAt, now)).toBe(seconds);
  });

  it("shows the last eight key digits in upper case", () => {
    expect(keySuffix("0a1b2c3d4e5f60718293a4b59c4e2a7f")).toBe("9C4E2A7F");
  });

  it("turns control codes into blanks, collapses runs and cuts at 240 units", () => {
    expect(errorText(new Error("  relay\u0000down\n\n\tretry  "))).toBe("relay down retry");
    expect(errorText("x".repeat(300))).toHaveLength(240);
    expect(errorText({ toString: () => "odd" })).toBe("odd");
  });
});
