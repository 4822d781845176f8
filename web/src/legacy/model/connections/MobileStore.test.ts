import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { INVITATION_POLL_MS, MobileStore, type MobileClient } from "./MobileStore";

const START = 1_700_000_000_000;
const CODE = "TAVO_Pk3v9QmZx2Lw7R";
const DESKTOP = { label: "Workstation", platform: "linux", publicKeyThumbprint: "ab".repeat(32) };
const AUTH = "TAVO_AUTH_Hq7Lm2Vx9Rt4Nc8Kp3Wz6Ys1";

function client(change: Partial<MobileClient> = {}): MobileClient & Record<string, ReturnType<typeof vi.fn>> {
  const expiresAt = START + 3_000;
  const seconds = Math.floor(expiresAt / 1000);
  return {
    supports: () => true,
    supportsFeature: () => true,
    mobileCompanionStatus: vi.fn(async () => ({ signedIn: true })),
    createMobileDesktopAuthorization: vi.fn(async () => ({ protocolVersion: 1, accountRegion: "global", challengeId: "auth-1", authorizationCode: AUTH, expiresAt, signedIn: false, state: "pending", desktop: DESKTOP, qrPayload: `tavo://authorize-desktop?v=1&region=global&code=${AUTH}&expires=${seconds}` })),
    mobileDesktopAuthorizationStatus: vi.fn(async () => ({ protocolVersion: 1, signedIn: false, state: "pending", challengeId: "auth-other", expiresAt, desktop: DESKTOP, account: null })),
    createMobilePairing: vi.fn(async () => ({ protocolVersion: 1, accountRegion: "global", challengeId: "pair-1", pairingCode: CODE, expiresAt, state: "pending", qrPayload: `tavo://pair?v=1&region=global&code=${CODE}&expires=${seconds}` })),
    inspectMobilePairing: vi.fn(async () => ({ state: "claimed", mobile: { label: "Phone", platform: "android", publicKeyThumbprint: "cd".repeat(32) } })),
    decideMobilePairing: vi.fn(async () => ({ state: "approved" })),
    mobileSessionPublications: vi.fn(async () => ({ protocolVersion: 1, publications: [] })),
    publishMobileSession: vi.fn(async () => ({ protocolVersion: 1, publications: [] })),
    unpublishMobileSession: vi.fn(async () => ({ protocolVersion: 1, publications: [] })),
    listPublishableSessions: vi.fn(async () => ({ sessions: [], sources: [] })),
    ...change,
  } as MobileClient & Record<string, ReturnType<typeof vi.fn>>;
}

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(START);
});
afterEach(() => vi.useRealTimers());

describe("the phone page's invitations", () => {
  it("polls a pairing until it expires, then shows it expired and refuses a decision", async () => {
    const engine = client();
    const store = new MobileStore(engine);
    await store.createPairing();
    await vi.advanceTimersByTimeAsync(0);
    expect(store.getSnapshot().pairingStatus?.state).toBe("claimed");
    expect(store.canDecide()).toBe(true);
    await vi.advanceTimersByTimeAsync(INVITATION_POLL_MS * 10);
    expect(engine.inspectMobilePairing).toHaveBeenCalledTimes(3);
    expect(store.getSnapshot().now).toBeGreaterThanOrEqual(START + 3_000);
    expect(store.canDecide()).toBe(false);
    await store.decide(true);
    expect(engine.decideMobilePairing).not.toHaveBeenCalled();
    store.close();
  });

  it("reports a sign-in status for another challenge and keeps polling until the expiry", async () => {
    const engine = client();
    const store = new MobileStore(engine);
    await store.createSignIn();
    await vi.advanceTimersByTimeAsync(INVITATION_POLL_MS * 10);
    expect(store.getSnapshot().error).toEqual({ key: "authorizationInvalid" });
    expect(engine.mobileDesktopAuthorizationStatus).toHaveBeenCalledTimes(3);
    store.close();
  });

  it("shows no invitation whose link differs from its fields", async () => {
    const engine = client({ createMobilePairing: vi.fn(async () => ({ protocolVersion: 1, accountRegion: "global", challengeId: "p", pairingCode: CODE, expiresAt: START + 5_000, state: "pending", qrPayload: "tavo://pair?v=1" })) });
    const store = new MobileStore(engine);
    await store.createPairing();
    expect(store.getSnapshot()).toMatchObject({ pairing: null, error: { key: "invalidPairing" } });
    await vi.advanceTimersByTimeAsync(INVITATION_POLL_MS * 3);
    expect(engine.inspectMobilePairing).not.toHaveBeenCalled();
  });
});
