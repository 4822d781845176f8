// A paste's image files for the attachment sources. A paste holding images
// does not also paste text; one without them goes on as usual.

import type { ClipboardEvent } from "react";
import type { DraftAttachment } from "../../model/composer/attachments";
import type { AttachmentSources, PastedFile } from "../../model/composer/attachmentSources";

function readAsDataUrl(file: Blob): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(String(reader.result));
    reader.onerror = () => reject(reader.error ?? new Error("The pasted image could not be read."));
    reader.readAsDataURL(file);
  });
}

export function pastedFiles(event: ClipboardEvent<HTMLElement>): PastedFile[] {
  return [...event.clipboardData.files].map((file) => ({ type: file.type, size: file.size, dataUrl: () => readAsDataUrl(file) }));
}

/** Null when the paste holds no image. */
export function pasteImages(sources: AttachmentSources, event: ClipboardEvent<HTMLElement>): Promise<DraftAttachment[]> | null {
  const pending = sources.pasteImages(pastedFiles(event));
  if (pending) event.preventDefault();
  return pending;
}
