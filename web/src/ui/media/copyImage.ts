// Copies a loaded image to the clipboard as PNG, drawn at its natural size.
//
// WebKit accepts a clipboard write only within the click that asked for it,
// and encoding a PNG takes longer than that: the clipboard is handed a
// pending item at once, and the image is encoded while it waits.

const MAX_PIXELS = 16_777_216;

function encodePng(image: HTMLImageElement, width: number, height: number): Promise<Blob> {
  return new Promise<Blob>((resolve, reject) => {
    const canvas = document.createElement("canvas");
    canvas.width = width;
    canvas.height = height;
    const context = canvas.getContext("2d");
    if (!context) throw new Error("Copy unavailable");
    context.drawImage(image, 0, 0);
    canvas.toBlob((blob) => (blob ? resolve(blob) : reject(new Error("Copy unavailable"))), "image/png");
  });
}

// Call it straight from the click handler, before anything is awaited.
export function copyImage(image: HTMLImageElement | null): Promise<void> {
  const canWrite = typeof ClipboardItem === "function" && typeof navigator.clipboard?.write === "function";
  if (!image || !image.complete || image.naturalWidth === 0 || !canWrite) return Promise.reject(new Error("Copy unavailable"));
  const { naturalWidth: width, naturalHeight: height } = image;
  if (width * height > MAX_PIXELS) return Promise.reject(new Error("Copy image too large"));
  try {
    return navigator.clipboard.write([new ClipboardItem({ "image/png": encodePng(image, width, height) })]);
  } catch (failure) {
    return Promise.reject(failure instanceof Error ? failure : new Error("Copy unavailable"));
  }
}
