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
function remoteMediaToLinks(root: ParentNode, page: string): void {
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

function instance(): ReturnType<typeof DOMPurify> | null {
  if (typeof window === "undefined") return null;
  purifier ??= DOMPurify(window);
  return purifier.isSupported ? purifier : null;
}

/**
 * The sanitised content of `holder` (an element of an inert document, whose
 * content nothing has loaded or run), itself inert until it is moved into the
 * page; null without a sanitiser, since nothing can be checked then.
 */
export function sanitizedContent(holder: Element): DocumentFragment | null {
  const sanitiser = instance();
  if (!sanitiser) return null;
  const clean = sanitiser.sanitize(holder, { FORBID_TAGS, FORBID_ATTR, ALLOWED_URI_REGEXP: ALLOWED_URI, RETURN_DOM_FRAGMENT: true });
  if (!clean) return null;
  // The sanitiser hands back its own copy of the holder, with the content inside.
  const copy = clean.firstElementChild;
  const content = clean.ownerDocument.createDocumentFragment();
  while (copy?.firstChild) content.append(copy.firstChild);
  remoteMediaToLinks(content, pageAddress());
  return content;
}
