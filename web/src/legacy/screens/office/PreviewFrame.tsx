// The exact preview: the engine's HTML in a sandboxed frame without the
// page's origin. Layout results arrive only as messages from this frame's
// window; the current slide is sent the same way.

import { useEffect, useRef } from "react";
import { useT } from "../../../i18n/TranslationContext";
import type { SlideLayoutAttributes } from "../../model/office/layoutFindings";
import { frameDocument, readLayoutMessage, SLIDE_MESSAGE } from "./frameBridge";

export interface PreviewFrameProps {
  readonly html: string;
  readonly revisionId: string;
  readonly slideIndex: number;
  readonly slideCount: number;
  readonly onLoad: () => void;
  readonly onLayout: (slides: readonly SlideLayoutAttributes[] | null) => void;
}

export function PreviewFrame({ html, revisionId, slideIndex, slideCount, onLoad, onLayout }: PreviewFrameProps) {
  const { t } = useT();
  const frame = useRef<HTMLIFrameElement>(null);
  const report = useRef(onLayout);
  useEffect(() => {
    report.current = onLayout;
  }, [onLayout]);

  useEffect(() => {
    const listen = (event: MessageEvent) => {
      if (!frame.current || event.source !== frame.current.contentWindow) return;
      const slides = readLayoutMessage(event.data);
      if (slides !== undefined) report.current(slides);
    };
    globalThis.addEventListener("message", listen);
    return () => globalThis.removeEventListener("message", listen);
  }, []);

  const sync = () => frame.current?.contentWindow?.postMessage({ type: SLIDE_MESSAGE, index: slideIndex, count: slideCount }, "*");
  useEffect(sync, [slideIndex, slideCount, html]);

  return (
    <iframe
      key={`${revisionId}:${html.length}`}
      ref={frame}
      className="presentation-frame"
      title={t("presentationPreviewFrameLabel")}
      sandbox="allow-scripts allow-modals"
      allow="fullscreen"
      referrerPolicy="no-referrer"
      srcDoc={frameDocument(html)}
      onLoad={() => {
        onLoad();
        sync();
      }}
    />
  );
}
