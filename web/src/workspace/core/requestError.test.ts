import { describe, expect, it } from "vitest";
import { cleanTechnicalDetail, createWorkspaceRequestError, WorkspaceRequestError } from "./requestError";
import { fakeLocalization } from "../testing/fakeLocalization";

const localization = fakeLocalization();

function build(data: unknown, fallback = "fallback text") {
  return createWorkspaceRequestError(-32000, data, fallback, localization);
}

describe("request error mapping", () => {
  const fallsBack: [string, unknown][] = [
    ["an unknown code", { code: "no_such_code", params: {} }],
    ["a known code without params", { code: "workspace_generation_changed" }],
    ["a known code with null params", { code: "workspace_generation_changed", params: null }],
    ["a known code with list params", { code: "workspace_generation_changed", params: [] }],
    ["a known code with an extra parameter", { code: "workspace_generation_changed", params: { name: "x" } }],
    ["a code that is not text", { code: 15, params: {} }],
    ["data that is not an object", "workspace_generation_changed"],
    ["no data", undefined],
    ["a missing parameter", { code: "test_named", params: { name: "x" } }],
    ["a parameter under another name", { code: "test_named", params: { name: "x", counts: 1 } }],
    ["a parameter text of 501 characters", { code: "test_named", params: { name: "x".repeat(501), count: 1 } }],
    ["a parameter that is an object", { code: "test_named", params: { name: {}, count: 1 } }],
    ["a parameter that is null", { code: "test_named", params: { name: null, count: 1 } }],
  ];

  it.each(fallsBack)("falls back to request_failed for %s", (_name, data) => {
    const error = build(data);
    expect(error).toMatchObject({ messageKey: "core.error.request_failed", publicCode: "request_failed", params: {} });
    expect(error.message).toBe("en|core.error.request_failed|{}");
  });

  it.each([
    ["a row without parameters", { code: "workspace_generation_changed", params: {} }, "core.error.workspace_generation_changed", {}],
    ["a row with exactly its parameters", { code: "test_named", params: { count: 2, name: "x".repeat(500) } }, "core.error.test_named", { name: "x".repeat(500), count: 2 }],
  ])("uses %s", (_name, data, key, params) => {
    const error = build(data);
    expect(error).toMatchObject({ code: -32000, messageKey: key, params, publicCode: data.code });
    expect(error.message).toBe(`en|${key}|${JSON.stringify(params)}`);
    expect(String(error)).toBe(key);
  });

  it("formats the message in the language current when the error is built", () => {
    const zh = fakeLocalization("zh-Hans");
    const error = createWorkspaceRequestError(1, { code: "workspace_generation_changed", params: {} }, "", zh);
    expect(error.message).toBe("zh-Hans|core.error.workspace_generation_changed|{}");
  });

  it("keeps the Core's technical detail, else the fallback text", () => {
    expect(build({ technicalDetail: "stack: x" }).technicalDetail).toBe("stack: x");
    expect(build({ technicalDetail: 7 }).technicalDetail).toBe("fallback text");
    expect(build({ code: "no_such_code", params: {} }, "Core message").technicalDetail).toBe("Core message");
  });

  it.each([
    ["archive_confirmation_required", "archive_confirmation_required"],
    ["archive_schedule_rollback_failed", "archive_schedule_rollback_failed"],
    ["archive_other", undefined],
    [3, undefined],
  ])("keeps the archive reason %s only when it is one of the four", (reason, kept) => {
    const error = build({ code: "workspace_generation_changed", params: {}, archiveReason: reason });
    expect(error.archiveReason).toBe(kept);
    expect("archiveReason" in error).toBe(kept !== undefined);
  });

  it("falls back to the key as message when the formatter throws", () => {
    const strict = { ...fakeLocalization(), formatCoreMessage: () => { throw new Error("invalid localized message parameters"); } };
    const error = createWorkspaceRequestError(1, { code: "workspace_generation_changed", params: {} }, "", strict);
    expect(error).toBeInstanceOf(WorkspaceRequestError);
    expect(error.message).toBe("core.error.workspace_generation_changed");
  });
});

describe("technical detail", () => {
  it("turns control characters into spaces but keeps tab, line feed and carriage return", () => {
    const raw = "a\u0000b\u0008c\td\ne\u000bf\u000cg\rh\u000ei\u001fj\u007fk\u0080l";
    expect(cleanTechnicalDetail(raw)).toBe("a b c\td\ne f g\rh i j k\u0080l");
  });

  it("cuts to 500 characters without splitting a surrogate pair", () => {
    expect(cleanTechnicalDetail("x".repeat(600))).toHaveLength(500);
    expect(cleanTechnicalDetail("x".repeat(500))).toHaveLength(500);
    const split = `${"x".repeat(499)}\u{1F600}tail`;
    expect(cleanTechnicalDetail(split)).toBe("x".repeat(499));
  });
});
