// An assistant message: Markdown rendered to sanitised HTML, with inline
// media previews, copy buttons on code blocks, and web links that open in
// the user's browser.

import { Fragment, useCallback, useLayoutEffect, useMemo, useRef, useState } from "react";
import { createPortal } from "react-dom";
import { MediaPreview, type MediaKind } from "../media/MediaPreview";
import { MEDIA_UNAVAILABLE, type LoadResult, type MediaSource } from "../media/mediaTypes";
import { copyText } from "./copyText";
import { openExternal } from "./openExternal";
import { useRenderedMarkdown } from "./useRenderedMarkdown";
import "./markdown.css";

export interface MarkdownMessageProps {
  readonly text: string;
  readonly copyCodeLabel: string;
  readonly copiedLabel: string;
  readonly copyFailedLabel: string;
  readonly media?: MediaSource | null;
  readonly mediaUnavailableLabel?: string;
  readonly locale?: string;
}

const MAX_PREVIEWS = 64;
const COPY_FEEDBACK_MS = 1_600;

interface Placeholder {
  readonly host: HTMLElement;
  readonly path: string;
  readonly kind: MediaKind;
  readonly alt: string;
}

function readPlaceholders(root: HTMLElement): Placeholder[] {
  return [...root.querySelectorAll<HTMLElement>("[data-tavo-media-source]")].map((host) => {
    const kind = host.dataset.tavoMediaKind;
    return {
      host,
      path: host.dataset.tavoMediaSource ?? "",
      kind: kind === "video" || kind === "file" ? kind : "image",
      alt: host.dataset.tavoMediaAlt ?? "",
    };
  });
}

function addCopyButtons(root: HTMLElement, labels: { copy: string; copied: string; failed: string }): () => void {
  const timers = new Set<ReturnType<typeof setTimeout>>();
  const buttons: HTMLButtonElement[] = [];
  for (const block of root.querySelectorAll("pre")) {
    const code = block.querySelector("code");
    if (!code) continue;
    const button = document.createElement("button");
    button.type = "button";
    button.className = "markdown-copy";
    const show = (label: string) => {
      button.textContent = label;
      button.title = label;
      button.setAttribute("aria-label", label);
    };
    show(labels.copy);
    let timer: ReturnType<typeof setTimeout> | null = null;
    button.addEventListener("click", async (event) => {
      event.stopPropagation();
      const copied = await copyText(code.textContent ?? "");
      show(copied ? labels.copied : labels.failed);
      if (timer) {
        clearTimeout(timer);
        timers.delete(timer);
      }
      timer = setTimeout(() => show(labels.copy), COPY_FEEDBACK_MS);
      timers.add(timer);
    });
    block.append(button);
    buttons.push(button);
  }
  return () => {
    for (const timer of timers) clearTimeout(timer);
    for (const button of buttons) button.remove();
  };
}

export function MarkdownMessage({
  text,
  copyCodeLabel,
  copiedLabel,
  copyFailedLabel,
  media = null,
  mediaUnavailableLabel = "Unable to display",
  locale = "en",
}: MarkdownMessageProps) {
  const { nodes, count, complete } = useRenderedMarkdown(text);
  const scope = media?.mediaScope ?? "";
  const body = useRef<HTMLDivElement>(null);
  const attached = useRef<{ root: HTMLElement | null; nodes: readonly Node[]; count: number }>({ root: null, nodes: [], count: 0 });
  const [placeholders, setPlaceholders] = useState<Placeholder[]>([]);

  // One load per path, until the source, the scope or the HTML changes.
  const loader = useMemo(() => {
    const cache = new Map<string, Promise<LoadResult>>();
    return (path: string, retry: boolean): Promise<LoadResult> => {
      if (retry) cache.delete(path);
      let pending = cache.get(path);
      if (!pending) {
        if (media?.describeMedia) pending = media.describeMedia(path, scope);
        else if (media?.registerMedia) pending = media.registerMedia(path, scope).then((item) => ({ state: "ready" as const, media: item }));
        else pending = Promise.reject(new Error(MEDIA_UNAVAILABLE));
        cache.set(path, pending);
      }
      return pending;
    };
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [media, scope, nodes]);

  // The rendered nodes move into the body as they are, as they arrive; a new
  // body (another scope) takes them all over. A message still rendering is
  // laid out out of sight, a piece at a time, and shown once complete.
  useLayoutEffect(() => {
    const root = body.current;
    if (!root) return;
    const was = attached.current;
    const again = was.root !== root || was.nodes !== nodes;
    const content = document.createDocumentFragment();
    for (let index = again ? 0 : was.count; index < count; index++) content.append(nodes[index]!);
    if (again) root.replaceChildren(content);
    else root.append(content);
    attached.current = { root, nodes, count };
  }, [nodes, count, scope]);

  useLayoutEffect(() => {
    const root = body.current;
    setPlaceholders(root && complete ? readPlaceholders(root) : []);
  }, [nodes, complete, scope]);

  useLayoutEffect(() => {
    const root = body.current;
    if (!root || !complete) return;
    return addCopyButtons(root, { copy: copyCodeLabel, copied: copiedLabel, failed: copyFailedLabel });
  }, [nodes, complete, scope, copyCodeLabel, copiedLabel, copyFailedLabel]);

  const onClick = useCallback((event: React.MouseEvent) => {
    const link = (event.target as Element).closest?.("a");
    if (!link) return;
    event.preventDefault();
    const href = link.getAttribute("href") ?? "";
    if (/^https?:\/\//i.test(href)) openExternal(href).catch(() => {});
  }, []);

  if (complete && count === 0) {
    return text.trim() === "" ? null : <div className="markdown-message markdown-plain">{text}</div>;
  }
  return (
    <>
      <div key={scope} ref={body} className="markdown-message" aria-busy={complete ? undefined : true} onClick={onClick} />
      {placeholders.map((placeholder, index) => (
        <Fragment key={`${scope}|${index}|${placeholder.path}`}>
          {createPortal(
            index < MAX_PREVIEWS ? (
              <MediaPreview
                source={placeholder.path}
                alt={placeholder.alt}
                kind={placeholder.kind}
                media={media}
                scope={scope}
                locale={locale}
                load={loader}
              />
            ) : (
              <span className="markdown-unavailable">{mediaUnavailableLabel}</span>
            ),
            placeholder.host,
          )}
        </Fragment>
      ))}
    </>
  );
}
