import { describe, expect, it } from "vitest";
import { attachmentProblem, imageByteLimit, makeAttachment, mergeAttachments, pastedImageLimit, type DraftAttachment } from "./attachments";
import { workPrompt } from "./workPrompt";

const image = (byteSize?: number): DraftAttachment => makeAttachment("/x/a.png", "file", "1", "image/png", byteSize);
const file = makeAttachment("/x/notes.md", "file", "2");

describe("attachment records", () => {
  it.each([
    { path: "/x/PHOTO.JPG", kind: "file" as const, mediaType: undefined, expected: { kind: "image", name: "PHOTO.JPG" } },
    { path: "/x/scan", kind: "file" as const, mediaType: "image/tiff", expected: { kind: "image", name: "scan" } },
    { path: "/x/report.pdf", kind: "file" as const, mediaType: undefined, expected: { kind: "file", name: "report.pdf" } },
    { path: "/x/photos.png/", kind: "directory" as const, mediaType: undefined, expected: { kind: "directory", name: "photos.png" } },
    { path: "C:\\work\\plan.txt", kind: "file" as const, mediaType: undefined, expected: { kind: "file", name: "plan.txt" } },
    { path: "/", kind: "directory" as const, mediaType: undefined, expected: { kind: "directory", name: "/" } },
  ])("$path as $kind is $expected.kind named $expected.name", ({ path, kind, mediaType, expected }) => {
    expect(makeAttachment(path, kind, "id", mediaType)).toMatchObject(expected);
  });

  it.each([
    [12, 12],
    [-1, undefined],
    [1.5, undefined],
  ])("keeps a byte size of %j as %j", (given, kept) => {
    expect(makeAttachment("/x/a.txt", "file", "id", undefined, given).byteSize).toBe(kept);
  });

  it("merges by kind and path: a file twice once, a file and a directory of one path twice", () => {
    const asFile = makeAttachment("/x/data", "file", "a");
    const again = makeAttachment("/x/data", "file", "b");
    const asDirectory = makeAttachment("/x/data", "directory", "c");
    expect(mergeAttachments([asFile], [again, asDirectory, asDirectory]).map((entry) => entry.id)).toEqual(["a", "c"]);
  });
});

describe("image limits and attachment problems", () => {
  it.each([
    [null, 3_600_000, 3_600_000],
    [{ image: { mode: "native", maxBytes: 5_000_000 } }, 5_000_000, 3_600_000],
    [{ image: { mode: "native", maxBytes: 1_000 } }, 1_000, 1_000],
    [{ image: { mode: "native", maxBytes: 0 } }, 3_600_000, 3_600_000],
  ])("%j allows %d chosen and %d pasted bytes", (capabilities, chosen, pasted) => {
    expect([imageByteLimit(capabilities), pastedImageLimit(capabilities)]).toEqual([chosen, pasted]);
  });

  it.each([
    { attachments: [], capabilities: null, engine: false, problem: null },
    { attachments: [file], capabilities: null, engine: false, problem: "engine-update-required" },
    { attachments: [file], capabilities: null, engine: true, problem: null },
    { attachments: [image(3_600_001)], capabilities: null, engine: true, problem: "image-too-large" },
    { attachments: [image(3_600_001)], capabilities: { image: { mode: "native", maxBytes: 5_000_000 } }, engine: true, problem: null },
    { attachments: [image(10)], capabilities: null, engine: true, problem: "model-capabilities-loading" },
    { attachments: [image(10)], capabilities: { image: { mode: "unsupported" } }, engine: true, problem: "image-unsupported" },
    { attachments: [image()], capabilities: { image: { mode: "unknown" } }, engine: true, problem: "image-unknown" },
    { attachments: [file, image()], capabilities: { image: { mode: "vision-sidecar" } }, engine: true, problem: null },
  ])("gives $problem", ({ attachments, capabilities, engine, problem }) => {
    expect(attachmentProblem(attachments, capabilities, engine)).toBe(problem);
  });
});

describe("the work starter's prompt", () => {
  it.each([
    ["en", "  sort the feedback  ", "Help me complete this job: sort the feedback\n\nFirst restate"],
    ["en", "   ", "Help me complete this job: Review the attached material, tell me what you found, and recommend the most useful deliverable\n\n"],
    ["zh", "", "请帮我完成这项工作：请查看附带的材料"],
  ])("in %s for %j", (locale, text, start) => {
    expect(workPrompt("general", text, locale).startsWith(start)).toBe(true);
  });
});
