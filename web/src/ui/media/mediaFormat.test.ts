import { describe, expect, it } from "vitest";
import { durationText, extensionBadge, fileNameOf, mediaUrl, sizeText, subtypeLabel } from "./mediaFormat";

describe("media card texts", () => {
  it.each([
    [300, "1 KB"],
    [1, "1 KB"],
    [1_048_575, "1024 KB"],
    [1_048_576, "1.0 MB"],
    [20_971_520, "20.0 MB"],
  ])("%i bytes read %s", (bytes, text) => {
    expect(sizeText(bytes)).toBe(text);
  });

  it.each([
    ["/home/me/shots/a%20b.png", "a b.png"],
    ["C:\\Users\\me\\report.pdf", "report.pdf"],
    ["/tmp/bad%zz.png", ""],
    ["/tmp/line%0Abreak%7F.txt", "linebreak.txt"],
    [`/tmp/${"x".repeat(200)}`, "x".repeat(160)],
  ])("names %j %j", (path, name) => {
    expect(fileNameOf(path)).toBe(name);
  });

  it("formats durations, subtypes and badges", () => {
    expect(durationText(65.9)).toBe("1:05");
    expect(durationText(3)).toBe("0:03");
    expect(subtypeLabel("video/mp4")).toBe("MP4");
    expect(extensionBadge("notes.final.md")).toBe("MD");
  });

  it("turns only a 64-digit lower-case hex id into an address", () => {
    const id = "a".repeat(64);
    expect(mediaUrl(id)).toBe(`tavo-media://localhost/${id}`);
    for (const bad of ["A".repeat(64), "a".repeat(63), `${"a".repeat(64)}?x=1`, "../etc/passwd"]) {
      expect(() => mediaUrl(bad)).toThrow("Media unavailable");
    }
  });
});
