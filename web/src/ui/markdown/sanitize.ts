// The sanitiser of rendered messages. Message text comes from a model and is
// outside input: nothing in it may run script, submit or navigate on its own,
// or load anything from outside the application, so a reply cannot send data
// out through image or style addresses. Remote images and videos become
// plain links the user can choose to open.

import DOMPurify from "dompurify";

// DOMPurify's own rule with our two schemes added, so tavo-media images survive.
const ALLOWED_URI = /^(?:(?:https?|mailto|tel|tavo-media|tavo-app):|[^a-z]|[a-z+.-]+(?:[^a-z+.\-:]|$))/i;

const FORBID_TAGS = [
  "form", "input", "button", "textarea", "select", "option", "optgroup", "fieldset", "label", "output",
  "iframe", "frame", "frameset", "object", "embed", "applet", "portal",
  "base", "meta", "link", "style", "template", "noscript",
  "audio", "source", "track", "picture",
  "svg", "math",
];
const FORBID_ATTR = ["style", "srcset", "poster", "background", "formaction", "action", "ping", "target", "dynsrc", "lowsrc"];

const MEDIA_ID_URL = /^tavo-media:\/\/localhost\/[a-f0-9]{64}$/;
const DATA_IMAGE = /^data:image\/(?:png|jpeg|gif|webp);/i;

/**
 * Whether an image or video may load from this address: the page's own
 * scheme and host, data images, and our media scheme. Scheme and host are
 * compared because our own scheme has no origin in the URL standard.
 */
export function isLoadableSource(source: string, page: string): boolean {
  if (MEDIA_ID_URL.test(source) || DATA_IMAGE.test(source)) return true;
  try {
    const base = new URL(page);
    const target = new URL(source, base);
    return base.host !== "" && target.protocol === base.protocol && target.host === base.host;
  } catch {
    return false;
  }
}

function pageAddress(): string {
  return typeof location === "object" ? location.href : "";
}

// Each remote image or video turns into a link to its address, showing its
// alternative text or the address itself.
function remoteMediaToLinks(root: DocumentFragment, page: string): void {
  for (const element of [...root.querySelectorAll("img, video")]) {
    const source = element.getAttribute("src") ?? "";
    if (source !== "" && isLoadableSource(source, page)) continue;
    const document = element.ownerDocument;
    if (source === "" || element.closest("a")) {
      element.replaceWith(document.createTextNode(element.getAttribute("alt") ?? ""));
      continue;
    }
    const link = document.createElement("a");
    link.setAttribute("href", source);
    link.textContent = element.getAttribute("alt") || source;
    element.replaceWith(link);
  }
}

let purifier: ReturnType<typeof DOMPurify> | null = null;

function instance(): ReturnType<typeof DOMPurify> {
  purifier ??= DOMPurify(window);
  return purifier;
}

/** Sanitised HTML; "" without a document, since nothing can be checked then. */
export function sanitizeHtml(html: string): string {
  if (typeof document === "undefined" || !instance().isSupported) return "";
  const clean = instance().sanitize(html, { FORBID_TAGS, FORBID_ATTR, ALLOWED_URI_REGEXP: ALLOWED_URI });
  // A template's content belongs to an inert document: nothing in it loads
  // while remote media are turned into links.
  const template = document.createElement("template");
  template.innerHTML = clean;
  remoteMediaToLinks(template.content, pageAddress());
  return template.innerHTML;
}
