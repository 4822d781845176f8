import { describe, expect, it } from "vitest";
import { formatByteCount } from "./byteCount";

describe("formatByteCount", () => {
  it.each([
    [Number.NaN, "en", "0 B"],
    [-5, "en", "0 B"],
    [1023.4, "en", "1023 B"],
    [1024, "en", "1 KB"],
    [1536, "en", "1.5 KB"],
    [150 * 1024, "en", "150 KB"],
    [5 * 1024 ** 3, "en", "5 GB"],
    [3 * 1024 ** 5, "en", "3,072 TB"],
    [999.5 * 1024 * 1024, "zh", "1,000 MB"],
  ])("%s in %s is %s", (value, locale, text) => {
    expect(formatByteCount(value, locale)).toBe(text);
  });
});
