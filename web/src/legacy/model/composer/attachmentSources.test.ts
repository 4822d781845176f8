import { describe, expect, it } from "vitest";
import { ATTACHMENTS_FEATURE, type ModelAttachmentCapabilities } from "./attachments";
import { AttachmentSources, type ClassifiedPath, type DialogRequest, type PastedFile } from "./attachmentSources";

function sources(options: { features?: string[]; capabilities?: ModelAttachmentCapabilities | null; chosen?: string[]; classify?: (paths: readonly string[]) => ClassifiedPath[] } = {}) {
  const errors: string[] = [];
  const stored: string[] = [];
  const dialogs: DialogRequest[] = [];
  const model = new AttachmentSources({
    commands: {
      classify: async (paths) => (options.classify ? options.classify(paths) : paths.map((path) => ({ path, kind: "file" as const, byteSize: 10 }))),
      writeTempImage: async (data) => {
        stored.push(data);
        return `/tmp/pasted-${stored.length}.png`;
      },
      choose: async (request) => {
        dialogs.push(request);
        return options.chosen ?? null;
      },
    },
    locale: () => "en",
    features: () => new Set(options.features ?? [ATTACHMENTS_FEATURE]),
    capabilities: () => options.capabilities ?? null,
    setError: (text) => errors.push(text),
  });
  return { model, errors, stored, dialogs };
}

const pasted = (type: string, size: number): PastedFile => ({ type, size, dataUrl: async () => `data:${type};base64,QUJD` });

describe("pasted images", () => {
  it("lets a paste without images go on as text", () => {
    expect(sources().model.pasteImages([pasted("text/plain", 3)])).toBeNull();
  });

  it.each([
    { why: "no model limit", capabilities: null, size: 3_600_001, stored: 0 },
    { why: "a larger model limit", capabilities: { image: { mode: "native", maxBytes: 5_000_000 } }, size: 3_600_001, stored: 0 },
    { why: "a smaller model limit", capabilities: { image: { mode: "native", maxBytes: 1_000 } }, size: 1_001, stored: 0 },
    { why: "the store's own limit", capabilities: null, size: 3_600_000, stored: 1 },
  ])("with $why keeps $stored of an image of $size bytes", async ({ capabilities, size, stored: kept }) => {
    const { model, errors, stored } = sources({ capabilities });
    const added = await model.pasteImages([pasted("image/png", size)]);
    expect([added?.length, stored.length]).toEqual([kept, kept]);
    expect(errors.length).toBe(1 - kept);
    if (kept) expect(stored[0]).toBe("QUJD");
  });

  it("refuses every source on an engine without attachments", async () => {
    const { model, errors, dialogs } = sources({ features: [] });
    expect(await model.pasteImages([pasted("image/png", 1)])).toEqual([]);
    expect(await model.pickAttachments("file")).toEqual([]);
    expect(await model.classifyDroppedPaths(["/x/a.md"])).toEqual([]);
    expect(dialogs).toEqual([]);
    expect(new Set(errors)).toEqual(new Set(["Update Tavo Desktop before adding attachments."]));
  });
});

describe("chosen and dropped files", () => {
  it("offers images through one filter and keeps only the files of a choice", async () => {
    const { model, dialogs } = sources({
      chosen: ["/x/PHOTO.JPG", "/x/dir"],
      classify: () => [
        { path: "/x/PHOTO.JPG", kind: "file", byteSize: 2 },
        { path: "/x/dir", kind: "directory" },
      ],
    });
    const added = await model.pickAttachments("image");
    expect(added.map((entry) => [entry.kind, entry.name, entry.byteSize])).toEqual([["image", "PHOTO.JPG", 2]]);
    expect(dialogs[0]).toMatchObject({ title: "Choose images", multiple: true, filters: [{ name: "Images", extensions: ["png", "jpg", "jpeg", "gif", "webp"] }] });
  });

  it("adds a chosen folder as a directory without classifying it", async () => {
    const { model, dialogs } = sources({ chosen: ["/x/ref"], classify: () => { throw new Error("not asked"); } });
    expect((await model.pickReferenceFolder()).map((entry) => [entry.kind, entry.path])).toEqual([["directory", "/x/ref"]]);
    expect(dialogs[0]).toMatchObject({ title: "Add a folder as reference material", directory: true });
  });

  it("fails the whole drop with the command's message", async () => {
    const { model, errors } = sources({
      classify: () => {
        throw new Error("too many dropped items (maximum 32)");
      },
    });
    expect(await model.classifyDroppedPaths(["/a", "/b"])).toEqual([]);
    expect(errors).toEqual(["too many dropped items (maximum 32)"]);
  });
});
