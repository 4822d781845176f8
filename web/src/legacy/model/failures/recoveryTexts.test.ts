import { describe, expect, it } from "vitest";
import { recoveryTexts } from "./recoveryTexts";

describe("recoveryTexts", () => {
  it.each([
    ["quota", /insufficient allowance or balance for this connection/],
    ["authentication", /could not authenticate\. Manage credentials/],
    [null, /^Choose a saved connection here\./],
  ] as const)("words the %s paragraph", (kind, paragraph) => {
    expect(recoveryTexts("en", kind, false).paragraph).toMatch(paragraph);
  });

  it("adds the native-image note only for such a history, and speaks Chinese for zh", () => {
    expect(recoveryTexts("en", null, false).nativeImages).toBeNull();
    expect(recoveryTexts("en", null, true).nativeImages).toMatch(/^History contains native images\./);
    expect(recoveryTexts("zh", "quota", true).heading).toBe("当前对话连接");
  });
});
