// The frames of plugin panels and web previews. A preview keeps its sandbox
// only for an address the local-preview rule accepted and that is not this
// page's own origin; anything else is not framed at all.
import { localPreviewUrl } from "../../model/dock/localPreview";

export function PanelFrame({ url, title, onLoad }: { readonly url: string; readonly title: string; readonly onLoad: () => void }) {
  return <iframe className="dock-frame" src={url} title={title} referrerPolicy="no-referrer" onLoad={onLoad} />;
}

export function PreviewFrame({ url, title, onLoad }: { readonly url: string; readonly title: string; readonly onLoad: () => void }) {
  const accepted = localPreviewUrl(url);
  if (!accepted || new URL(accepted).origin === globalThis.location?.origin) return null;
  return (
    <iframe
      className="dock-frame"
      src={accepted}
      title={title}
      referrerPolicy="no-referrer"
      sandbox="allow-scripts allow-same-origin allow-forms allow-modals allow-downloads"
      allow="clipboard-read; clipboard-write; fullscreen"
      onLoad={onLoad}
    />
  );
}
