// The enlarged image over the page, with its copy, download and reveal.

import { createPortal } from "react-dom";
import type { Phrase } from "../../i18n/workspacePhrases";
import { ModalDialog } from "../dialog/ModalDialog";

export interface MediaLightboxProps {
  readonly url: string;
  readonly label: string;
  readonly name: string;
  readonly notice: string;
  readonly phrase: Phrase;
  readonly onCopy: () => void;
  readonly onDownload: () => void;
  readonly onReveal: () => void;
  readonly onClose: () => void;
}

export function MediaLightbox({ url, label, name, notice, phrase, onCopy, onDownload, onReveal, onClose }: MediaLightboxProps) {
  return createPortal(
    <ModalDialog title={label} onClose={onClose} className="media-lightbox">
      <div className="media-lightbox-head">
        <span className="media-name">{name}</span>
        <button type="button" className="media-action" onClick={onCopy}>
          {phrase("copy")}
        </button>
        <button type="button" className="media-action" onClick={onDownload}>
          {phrase("download")}
        </button>
        <button type="button" className="media-action" onClick={onReveal}>
          {phrase("reveal")}
        </button>
        <button type="button" className="media-action" onClick={onClose}>
          {phrase("close")}
        </button>
      </div>
      <img className="media-lightbox-image" src={url} alt={label} crossOrigin="anonymous" />
      {notice && (
        <p className="media-notice" role="status">
          {notice}
        </p>
      )}
    </ModalDialog>,
    document.body,
  );
}
