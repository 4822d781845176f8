import { describe, expect, it } from "vitest";
import { checkedProxy } from "./RuntimeProxyForm";
import { availabilityKey, loginChoices, maxMegabytes, operationKey, presetLogin, readRuntimes, stateKey, type RuntimeRow } from "./runtimeRules";

const row = (fields: Partial<RuntimeRow> = {}): RuntimeRow => ({
  runtimeId: "codex",
  label: "Codex",
  version: "1.0",
  state: "not_installed",
  registered: false,
  use: "",
  unavailableReason: "",
  loginSource: "",
  fingerprint: "",
  path: "",
  driverAvailable: true,
  ...fields,
});

describe("the runtime proxy address", () => {
  it.each([
    ["", null],
    ["   ", null],
    ["http://127.0.0.1:18888/", "http://127.0.0.1:18888"],
    ["https://proxy.example.test", "https://proxy.example.test"],
    ["http://user:pw@proxy.example.test", undefined],
    ["http://proxy.example.test/path", undefined],
    ["http://proxy.example.test/?q=1", undefined],
    ["http://proxy.example.test/#top", undefined],
    ["socks5://proxy.example.test", undefined],
    [`http://${"a".repeat(2050)}.test`, undefined],
  ])("%s is sent as %s", (text, sent) => {
    expect(checkedProxy(text)).toBe(sent);
  });
});

describe("runtime rows", () => {
  it.each([
    [{ use: "unavailable", unavailableReason: "unsafe_file" }, { key: "ws.rf.status.unavailable", reason: "ws.rf.reason.unsafe_file" }],
    [{ use: "unavailable", unavailableReason: "surprise" }, { key: "ws.rf.status.unavailable", reason: "ws.rf.reason.unknown" }],
    [{ use: "confirm_first_use" }, { key: "ws.rf.status.confirm_first_use" }],
    [{ use: "bogus" }, null],
  ])("availability %j reads %j", (fields, key) => {
    expect(availabilityKey(row(fields))).toEqual(key);
  });

  it.each([
    [{ registered: true, state: "detected" }, false, true, "ws.runtimes.registered"],
    [{ state: "detected" }, false, true, "ws.runtimes.detected"],
    [{ state: "integrity_failed" }, false, true, "ws.runtimes.integrityFailed"],
    [{ state: "not_installed" }, true, true, "ws.runtimes.checking"],
    [{ state: "not_installed" }, false, false, "ws.runtimes.checking"],
    [{ state: "not_installed" }, false, true, "ws.runtimes.missing"],
  ])("state %j (detecting %s, done %s) reads %s", (fields, detecting, done, key) => {
    expect(stateKey(row(fields), detecting, done)).toBe(key);
  });

  it("agy signs in only separately and host-login-only runtimes never do", () => {
    expect(loginChoices("agy")).toEqual({ host: false, isolated: true });
    expect(presetLogin("agy")).toBe("isolated");
    expect(loginChoices("gemini")).toEqual({ host: true, isolated: false });
    expect(loginChoices("codex")).toEqual({ host: true, isolated: true });
    expect(presetLogin("codex")).toBe("host");
  });

  it("rounds the size up to whole megabytes and names operation states", () => {
    expect(maxMegabytes(52_428_800)).toBe(50);
    expect(maxMegabytes(52_428_801)).toBe(51);
    expect([operationKey("downloading"), operationKey("registered"), operationKey("paused")]).toEqual(["ws.runtimes.downloading", "ws.runtimes.installed", null]);
  });

  it("reads at most 16 options, leaves Pi to its own row, and tolerates a missing record", () => {
    const options = Array.from({ length: 20 }, (_, i) => ({ runtimeId: `r${i}` }));
    expect(readRuntimes({ options: [{ runtimeId: "pi" }, ...options] }).options).toHaveLength(16);
    expect(readRuntimes(undefined)).toMatchObject({ options: [], completedAt: null, operations: [] });
  });
});
