// Markdown of a message to sanitised HTML. Local images, videos and document
// links become empty placeholders that the message view fills with previews.

import { Marked } from "marked";
import { isPreviewableFile, localReference } from "./localReference";
import { markdownChunks } from "./markdownChunks";
import { sanitizeHtml } from "./sanitize";

export type MediaKind = "image" | "video" | "file";

const parser = new Marked({ gfm: true, breaks: true, async: false });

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

function markPlaceholders(template: HTMLTemplateElement): void {
  const document = template.ownerDocument;
  for (const element of [...template.content.querySelectorAll("img, video")]) {
    const path = localReference(mediaSource(element));
    if (path === null) continue;
    const kind: MediaKind = element.localName === "video" ? "video" : "image";
    element.replaceWith(placeholder(document, path, kind, element.getAttribute("alt") ?? ""));
  }
  for (const holder of [...template.content.querySelectorAll("a")]) {
    if (holder.querySelector("[data-tavo-media-source]")) holder.replaceWith(...holder.childNodes);
  }
  for (const link of [...template.content.querySelectorAll("a[href]")]) {
    const path = localReference(link.getAttribute("href") ?? "");
    if (path === null || !isPreviewableFile(path)) continue;
    link.replaceWith(placeholder(document, path, "file", link.textContent ?? ""));
  }
}

/** The parser's HTML of one piece of a message (see markdownChunks). */
export function parseMarkdownPiece(piece: string): string {
  return parser.parse(piece) as string;
}

/** Placeholders for local media, then the sanitiser; "" when anything fails. */
export function finishMarkdown(html: string): string {
  try {
    if (typeof document === "undefined") return sanitizeHtml(html);
    const template = document.createElement("template");
    template.innerHTML = html;
    markPlaceholders(template);
    return sanitizeHtml(template.innerHTML);
  } catch {
    return "";
  }
}

/** Sanitised HTML of a Markdown message; "" when anything fails. */
export function renderMarkdown(text: string): string {
  let html: string;
  try {
    html = markdownChunks(text).map(parseMarkdownPiece).join("");
  } catch {
    return "";
  }
  return finishMarkdown(html);
}
