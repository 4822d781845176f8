import { describe, expect, it } from "vitest";
import { readDiscoveryRecord } from "./discovery";

const RECORD = { host: "127.0.0.1", port: 8790, token: "t0k3n", pid: 4242, startedAt: "ignored" };

describe("readDiscoveryRecord", () => {
  it("reads the four members and ignores the rest", () => {
    expect(readDiscoveryRecord(JSON.stringify(RECORD))).toEqual({ host: "127.0.0.1", port: 8790, token: "t0k3n", pid: 4242 });
  });

  it.each([
    ["no record", null],
    ["text that does not parse", "{host"],
    ["a list", "[]"],
    ["an empty host", JSON.stringify({ ...RECORD, host: "" })],
    ["a port as text", JSON.stringify({ ...RECORD, port: "8790" })],
    ["port 0", JSON.stringify({ ...RECORD, port: 0 })],
    ["no token", JSON.stringify({ ...RECORD, token: undefined })],
    ["pid 1", JSON.stringify({ ...RECORD, pid: 1 })],
    ["a fractional pid", JSON.stringify({ ...RECORD, pid: 42.5 })],
  ])("answers null for %s", (_name, text) => {
    expect(readDiscoveryRecord(text)).toBeNull();
  });
});
