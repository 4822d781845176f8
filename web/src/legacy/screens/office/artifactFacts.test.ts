import { describe, expect, it } from "vitest";
import { formatSize, shortDigest } from "./artifactFacts";

describe("artifact facts", () => {
  it.each([
    [0, "0 B"],
    [1023, "1023 B"],
    [1024, "1.0 KB"],
    [1536, "1.5 KB"],
    [1048575, "1024.0 KB"],
    [1048576, "1.0 MB"],
    [5 * 1048576 + 104858, "5.1 MB"],
  ])("%d bytes read %s", (bytes, text) => {
    expect(formatSize(bytes)).toBe(text);
  });

  it("shows the digest's first 12 and last 8 digits", () => {
    expect(shortDigest("0123456789ab" + "x".repeat(44) + "cdefcdef")).toBe("0123456789ab…cdefcdef");
  });
});
