// Copies a loaded image to the clipboard as PNG, drawn at its natural size.

const MAX_PIXELS = 16_777_216;

export async function copyImage(image: HTMLImageElement | null): Promise<void> {
  const canWrite = typeof ClipboardItem === "function" && typeof navigator.clipboard?.write === "function";
  if (!image || !image.complete || image.naturalWidth === 0 || !canWrite) throw new Error("Copy unavailable");
  const { naturalWidth: width, naturalHeight: height } = image;
  if (width * height > MAX_PIXELS) throw new Error("Copy image too large");
  const canvas = document.createElement("canvas");
  canvas.width = width;
  canvas.height = height;
  const context = canvas.getContext("2d");
  if (!context) throw new Error("Copy unavailable");
  context.drawImage(image, 0, 0);
  const blob = await new Promise<Blob | null>((resolve) => canvas.toBlob(resolve, "image/png"));
  if (!blob) throw new Error("Copy unavailable");
  await navigator.clipboard.write([new ClipboardItem({ "image/png": blob })]);
}
