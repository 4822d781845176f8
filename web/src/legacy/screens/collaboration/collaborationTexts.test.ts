import { describe, expect, it } from "vitest";
import { errorText } from "./collaborationTexts";

describe("errorText", () => {
  it.each([
    ["AUTH_REQUIRED", "en", "Sign in to Tavo or renew the expired authorization."],
    ["AUTH_REQUIRED", "zh", "請先登入 Tavo 帳號；登入過期時請重新授權。"],
    [null, "en", "The outcome is not confirmed. Retry uses the same request identity."],
    ["RATE_LIMITED", "zh", "RATE_LIMITED"],
    ["toString", "en", "toString"],
  ] as const)("%s in %s", (code, locale, expected) => {
    expect(errorText(code, locale)).toBe(expected);
  });
});

