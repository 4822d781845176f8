import { describe, expect, it } from "vitest";
import { FAILURE_TEXTS } from "./failureTexts";
import {
  classifyTurnFailure,
  companyAccessFailure,
  companyAccessUnavailable,
  requestFailureNotice,
  turnEndNotice,
  updateFailureMap,
  type FailureMap,
} from "./turnFailures";

const en = FAILURE_TEXTS.en;

describe("classifyTurnFailure", () => {
  it.each([
    ["HTTP 403: insufficient balance", "authentication"],
    ["HTTP 402 Payment Required", "quota"],
    ["insufficient_credits on this key", "quota"],
    ["monthly quota has been exhausted", "quota"],
    ["账户余额不足", "quota"],
    ["本月额度已耗尽", "quota"],
    ["Unauthorized", "authentication"],
    ["invalid API key", "authentication"],
    ["凭证无效", "authentication"],
    ["status 4030 from upstream", null],
    ["connection reset", null],
    ["", null],
  ])("%j is %s", (text, kind) => {
    expect(classifyTurnFailure(text)).toBe(kind);
  });
});

describe("turnEndNotice", () => {
  it.each([
    [" (INTERRUPTED) ", undefined, en.interrupted],
    ["interrupted", "error", en.interrupted],
    ["402", "error", en.quota],
    ["401 Unauthorized", "error", en.authentication],
    ["model said nothing", "empty", en.empty],
    ["socket hang up", "error", en.generic],
  ])("%j with status %s", (error, status, notice) => {
    expect(turnEndNotice("en", error, status)).toBe(notice);
  });

  it("gives nothing without an error and Chinese texts for zh", () => {
    expect(turnEndNotice("en", "", "error")).toBeNull();
    expect(turnEndNotice("zh", "余额不足")).toBe(FAILURE_TEXTS.zh.quota);
  });
});

describe("the failure map after a turn", () => {
  const start: FailureMap = new Map([["s1", "quota"]]);
  it.each<[string, string | null, string | null, string | undefined]>([
    ["a later completed turn clears it", null, "completed", undefined],
    ["no status clears it", null, null, undefined],
    ["a cancelled turn leaves it", null, "cancelled", "quota"],
    ["an unclassified error leaves it", "timeout", "error", "quota"],
    ["a new kind replaces it", "403", "error", "authentication"],
  ])("%s", (_, error, status, kind) => {
    expect(updateFailureMap(start, "s1", error, status).get("s1")).toBe(kind);
  });

  it("keeps the same map when nothing changes", () => {
    expect(updateFailureMap(start, "s1", "402", "error")).toBe(start);
    expect(updateFailureMap(start, "s2", null, "completed")).toBe(start);
  });
});

describe("requestFailureNotice", () => {
  it.each<[unknown, boolean, string | null]>([
    ["401", false, en.authentication],
    [{ message: "(interrupted)" }, false, en.interrupted],
    [{ code: 5 }, false, en.generic],
    [null, false, en.generic],
    ["401", true, null],
  ])("%j, announced %s", (error, announced, notice) => {
    expect(requestFailureNotice("en", error, announced)).toBe(notice);
  });
});

describe("companyAccessFailure", () => {
  it.each<[unknown, boolean]>([
    [{ message: "Organization access expired" }, true],
    [{ message: "company credential was revoked" }, true],
    [{ message: "organization policy check failed: HTTP 403" }, true],
    [{ message: "Organization connection lost", code: -32001 }, true],
    [{ message: "Organization connection lost", code: -32000 }, false],
    ["company role rejected", true],
    [{ message: "access expired" }, false],
  ])("%j", (error, revoked) => {
    expect(companyAccessFailure("en", error)).toBe(revoked ? en.companyAccess : null);
  });

  it("names the app, not a stray name, and refuses spaces whose access is gone", () => {
    expect(en.companyAccess).toMatch(/then reopen Tavo\.$/);
    expect(companyAccessUnavailable("en", "expired")).toBe(en.companyUnavailable);
    expect(companyAccessUnavailable("en", "valid")).toBeNull();
  });
});
