// Markdown of a message to sanitised page nodes. Local images, videos and
// document links become empty placeholders that the message view fills with
// previews. The parser's HTML is read once, in an inert document where
// nothing loads or runs, checked there, and the checked nodes are moved into
// the page as they are.

import { isPreviewableFile, localReference } from "./localReference";
import { parseMarkdown, type ParsedPiece } from "./markdownParser";
import { sanitizedContent } from "./sanitize";

export type MediaKind = "image" | "video" | "file";

function placeholder(document: Document, path: string, kind: MediaKind, alt: string): HTMLElement {
  const element = document.createElement("span");
  element.setAttribute("data-tavo-media-source", path);
  element.setAttribute("data-tavo-media-kind", kind);
  element.setAttribute("data-tavo-media-alt", alt);
  return element;
}

function mediaSource(element: Element): string {
  const own = element.getAttribute("src");
  if (own !== null) return own;
  if (element.localName !== "video") return "";
  return element.querySelector("source")?.getAttribute("src") ?? "";
}

function markPlaceholders(root: Element): void {
  const document = root.ownerDocument;
  for (const element of [...root.querySelectorAll("img, video")]) {
    const path = localReference(mediaSource(element));
    if (path === null) continue;
    const kind: MediaKind = element.localName === "video" ? "video" : "image";
    element.replaceWith(placeholder(document, path, kind, element.getAttribute("alt") ?? ""));
  }
  for (const holder of [...root.querySelectorAll("a")]) {
    if (holder.querySelector("[data-tavo-media-source]")) holder.replaceWith(...holder.childNodes);
  }
  for (const link of [...root.querySelectorAll("a[href]")]) {
    const path = localReference(link.getAttribute("href") ?? "");
    if (path === null || !isPreviewableFile(path)) continue;
    link.replaceWith(placeholder(document, path, "file", link.textContent ?? ""));
  }
}

let inertDocument: Document | null = null;

/** The page nodes of the parser's HTML: placeholders marked, then sanitised. Throws when that fails. */
export function markdownNodes(html: string): Node[] {
  inertDocument ??= document.implementation.createHTMLDocument("");
  const holder = inertDocument.createElement("div");
  holder.innerHTML = html;
  markPlaceholders(holder);
  const content = sanitizedContent(holder);
  if (!content) throw new Error("no sanitiser");
  const nodes = [...content.childNodes];
  // Moving the checked nodes into the page is what lets them load.
  document.adoptNode(content);
  return nodes;
}

/**
 * The nodes of a message, built a piece at a time. Raw HTML in a piece may
 * leave elements open for what follows, so from the first such piece on the
 * HTML is held and read as one at the end.
 */
export class MarkdownAssembly {
  #held: string[] | null = null;

  /** The nodes of `piece` when they can be read now; none while HTML is held. */
  add(piece: ParsedPiece): Node[] {
    if (!this.#held && !piece.rawHtml) return markdownNodes(piece.html);
    (this.#held ??= []).push(piece.html);
    return [];
  }

  /** The nodes of the HTML held until the end. */
  finish(): Node[] {
    const held = this.#held;
    this.#held = null;
    return held ? markdownNodes(held.join("")) : [];
  }
}

/** The nodes of a Markdown message; null when anything fails, or without a document. */
export function renderMarkdownNodes(text: string): Node[] | null {
  if (typeof document === "undefined") return null;
  try {
    const assembly = new MarkdownAssembly();
    const nodes = parseMarkdown(text).flatMap((piece) => assembly.add(piece));
    return nodes.concat(assembly.finish());
  } catch {
    return null;
  }
}

// The nodes' HTML, written from copies in an inert template.
function nodesHtml(nodes: readonly Node[]): string {
  const holder = document.createElement("template");
  for (const node of nodes) holder.content.append(node.cloneNode(true));
  return holder.innerHTML;
}

/**
 * Sanitised HTML of a Markdown message; "" when anything fails, and without
 * a document, since the sanitiser cannot check anything then.
 */
export function renderMarkdown(text: string): string {
  const nodes = renderMarkdownNodes(text);
  return nodes ? nodesHtml(nodes) : "";
}
