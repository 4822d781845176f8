// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import { copyImage } from "./copyImage";

class FakeClipboardItem {
  constructor(readonly items: Record<string, unknown>) {}
}

function loadedImage(width: number, height: number): HTMLImageElement {
  const image = document.createElement("img");
  Object.defineProperties(image, {
    complete: { value: true },
    naturalWidth: { value: width },
    naturalHeight: { value: height },
  });
  return image;
}

afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

function clipboard() {
  const write = vi.fn((items: FakeClipboardItem[]) => Promise.resolve(items[0]!.items["image/png"]).then(() => undefined));
  vi.stubGlobal("ClipboardItem", FakeClipboardItem);
  vi.stubGlobal("navigator", { clipboard: { write } });
  vi.spyOn(HTMLCanvasElement.prototype, "getContext").mockReturnValue({ drawImage: () => {} } as unknown as CanvasRenderingContext2D);
  vi.spyOn(HTMLCanvasElement.prototype, "toBlob").mockImplementation((done) => setTimeout(() => done(new Blob(["png"], { type: "image/png" })), 0));
  return write;
}

describe("copyImage", () => {
  it("hands the clipboard a pending PNG before it returns, then encodes the image", async () => {
    const write = clipboard();
    const copying = copyImage(loadedImage(240, 120));
    // Still inside the click: the write has been asked for, its PNG not made yet.
    expect(write).toHaveBeenCalledTimes(1);
    const item = write.mock.calls[0]![0][0]!;
    expect(item.items["image/png"]).toBeInstanceOf(Promise);
    await copying;
    const png = (await item.items["image/png"]) as Blob;
    expect(png.type).toBe("image/png");
  });

  it.each([
    ["an image that has not loaded", () => Object.assign(document.createElement("img"), {}), "Copy unavailable"],
    ["more than 16,777,216 pixels", () => loadedImage(5000, 4000), "Copy image too large"],
  ])("refuses %s without touching the clipboard", async (_, image, message) => {
    const write = clipboard();
    await expect(copyImage(image())).rejects.toThrow(message);
    expect(write).not.toHaveBeenCalled();
  });
});
