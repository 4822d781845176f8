import { describe, expect, it } from "vitest";
import { adviceKey, credentialValid, directNotice, loginAction, loginTexts, readGateway, showsAdvice, statusBadge, type GatewayOffers, type GatewayStatus } from "./gateways";

const gateway = (change: Partial<GatewayStatus> = {}): GatewayStatus => ({
  ...readGateway({ platform: "weixin", label: "WeChat", configured: true, configuration: "ready", runtimeState: "stopped", directMessageAccess: "unknown" })!,
  ...change,
});
const ALL: GatewayOffers = { login: true, saveCredential: true, removeCredential: true, lifecycle: true, approve: true };
const NONE: GatewayOffers = { login: false, saveCredential: false, removeCredential: false, lifecycle: false, approve: false };

describe("the gateway status badge", () => {
  it.each([
    ["online with ready DMs", { running: true, runtimeState: "connected", directMessageAccess: "ready" }, "transportOnline", "success"],
    ["online without ready DMs", { running: true, runtimeState: "connected", directMessageAccess: "blocked" }, "transportOnline", "warning"],
    ["starting", { running: true, runtimeState: "starting" }, "starting", "warning"],
    ["running in another state", { running: true, runtimeState: "reconnecting" }, "degraded", "warning"],
    ["failed while stopped", { runtimeState: "failed" }, "degraded", "warning"],
    ["configured and stopped", {}, "stopped", "warning"],
    ["unconfigured", { configured: false }, "notConfigured", "neutral"],
  ] as const)("%s", (_, change, key, tone) => {
    expect(statusBadge(gateway(change))).toEqual({ key, tone });
  });
});

describe("the gateway advice", () => {
  const expired = { lastErrorCode: "session-expired", lastConnectedAt: 1_000, lastErrorAt: 2_000 };
  it.each([
    ["a session that expired after the last connection", gateway(expired), ALL, "weixinDesktopLogin"],
    ["the same without the desktop login", gateway(expired), NONE, "weixinLogin"],
    ["a session that expired and never connected", gateway({ lastErrorCode: "session-expired" }), ALL, "weixinDesktopLogin"],
    ["an expiry older than the last connection", gateway({ ...expired, lastErrorAt: 500 }), ALL, null],
    ["a degraded runtime", gateway({ runtimeState: "degraded" }), ALL, "inspect"],
    ["a running gateway", gateway({ running: true, runtimeState: "connected" }), ALL, null],
    ["unreadable state", gateway({ configuration: "unreadable" }), ALL, "repairState"],
    ["WeChat missing credentials", gateway({ configuration: "missing" }), ALL, "weixinDesktopLogin"],
    ["Feishu missing credentials", gateway({ platform: "feishu", configuration: "missing" }), ALL, "feishuConfigure"],
    ["Feishu on an older engine", gateway({ platform: "feishu", configuration: "missing" }), NONE, "feishuConfigureLegacy"],
    ["ready without start and stop", gateway(), NONE, "start"],
  ] as const)("%s", (_, record, offers, key) => {
    expect(adviceKey(record, offers)).toBe(key);
  });

  it("leaves an unconfigured Feishu gateway to its credential form", () => {
    expect(showsAdvice(gateway({ platform: "feishu", configured: false }), ALL)).toBe(false);
    expect(showsAdvice(gateway({ platform: "feishu", configured: false }), NONE)).toBe(true);
  });

  it("explains direct messages only for an online gateway", () => {
    expect(directNotice(gateway())).toBeNull();
    expect(directNotice(gateway({ running: true, runtimeState: "connected", directMessageAccess: "ready", platform: "feishu" }))).toEqual({ titleKey: "directReady", bodyKey: "feishuOnlineHint", tone: "neutral" });
    expect(directNotice(gateway({ running: true, runtimeState: "connected", directMessageAccess: "weird" }))?.titleKey).toBe("directUnknown");
  });
});

describe("the Feishu credential checks", () => {
  it.each([
    ["cli_abcd", "secret-1", true],
    ["  cli_abcd  ", "secret-1", true],
    ["cli_abc", "secret-1", false],
    ["app_abcd", "secret-1", false],
    ["cli_abcd", "secret 12", false],
    ["cli_abcd", "short", false],
    ["cli_abcd", "tab\tinside", false],
    ["cli_abcd", "x".repeat(513), false],
  ])("App ID %j with secret %j", (appId, secret, valid) => {
    expect(credentialValid(appId, secret)).toBe(valid);
  });
});

describe("the login panel", () => {
  const login = (phase: string, errorCode?: string) => ({ id: "l", phase, qrRevision: 1, errorCode });
  it.each([
    ["waiting", undefined, "waitingTitle", null, "cancel"],
    ["scanned", "network", "scannedTitle", "networkHint", "cancel"],
    ["confirmed", undefined, "confirmedTitle", null, null],
    ["cancelled", undefined, "cancelledTitle", null, "retry"],
    ["timed-out", "qr-expired", "timedOutTitle", "expiredHint", "retry"],
    ["failed", "local-state", "failedTitle", "localStateHint", "retry"],
    ["rejected", undefined, "failedTitle", null, "cancel"],
  ])("%s", (phase, errorCode, title, hint, action) => {
    expect(loginTexts(login(phase, errorCode))).toMatchObject({ title, hint });
    expect(loginAction(login(phase, errorCode))).toBe(action);
  });
});
