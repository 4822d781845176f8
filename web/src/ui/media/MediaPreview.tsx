// One local image, video or document named in a message, shown inline through
// the tavo-media scheme, with the desktop's open, download and reveal.

import { useEffect, useRef, useState } from "react";
import { phrasesFor, type PhraseKey } from "../../i18n/workspacePhrases";
import { openDialog, workspaceFileOpen, workspaceMediaDownload, workspaceMediaReveal } from "../../native";
import { copyImage } from "./copyImage";
import { MediaLightbox } from "./MediaLightbox";
import { durationText, extensionBadge, fileNameOf, mediaUrl, sizeText, subtypeLabel } from "./mediaFormat";
import type { LoadResult, MediaItem, MediaLoader, MediaSource } from "./mediaTypes";
import "./media.css";

export type MediaKind = "image" | "video" | "file";
type Phase = "loading" | "content" | "ready" | "failed" | "missing" | "outside";

export interface MediaPreviewProps {
  readonly source: string;
  readonly alt: string;
  readonly kind: MediaKind;
  readonly media?: MediaSource | null;
  readonly scope: string;
  readonly locale: string;
  readonly load: MediaLoader;
}

const LOCATE_EXTENSIONS = ["png", "jpg", "jpeg", "gif", "webp", "mp4", "m4v", "mov", "webm", "pdf", "zip", "xlsx", "md", "txt"];

// Clicks on a card stay on the card; the message underneath never sees them.
const stop = (event: React.MouseEvent) => event.stopPropagation();

export function MediaPreview({ source, alt, kind, media, scope, locale, load }: MediaPreviewProps) {
  const phrase = phrasesFor(locale);
  const [path, setPath] = useState(source);
  const [phase, setPhase] = useState<Phase>("loading");
  const [item, setItem] = useState<MediaItem | null>(null);
  const [reason, setReason] = useState<string | null>(null);
  const [retries, setRetries] = useState(0);
  const [lightbox, setLightbox] = useState(false);
  const [duration, setDuration] = useState<number | null>(null);
  const [started, setStarted] = useState(false);
  const [notice, setNotice] = useState("");
  const mounted = useRef(true);
  const video = useRef<HTMLVideoElement>(null);
  const image = useRef<HTMLImageElement>(null);
  const zoomButton = useRef<HTMLButtonElement>(null);

  const isCurrent = () => mounted.current && (!media || media.mediaScope === scope);

  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  useEffect(() => {
    let superseded = false;
    setPhase("loading");
    setReason(null);
    setItem(null);
    setNotice("");
    setDuration(null);
    setStarted(false);
    const apply = (result: LoadResult) => {
      if (superseded || !isCurrent()) return;
      if (result.state === "ready") {
        setItem(result.media);
        setPhase(/^(image|video)\//.test(result.media.mime) ? "content" : "ready");
      } else {
        setPhase(result.state);
        if (result.state === "failed") setReason(result.reason ?? null);
      }
    };
    load(path, retries > 0).then(apply, () => apply({ state: "failed" }));
    return () => {
      superseded = true;
      // A video still loading keeps downloading unless its source is dropped.
      const element = video.current;
      if (element) {
        element.pause();
        element.removeAttribute("src");
        element.load();
      }
    };
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [path, retries, scope, load]);

  const mime = item?.mime ?? "";
  const isVideo = item ? mime.startsWith("video/") : kind === "video";
  const isFile = item ? !mime.startsWith("image/") && !mime.startsWith("video/") : kind === "file";
  const name = fileNameOf(path);
  const failureKey: PhraseKey = isFile ? "fileFailed" : isVideo ? "videoFailed" : "mediaFailed";
  let url = "";
  try {
    url = item && !isFile ? mediaUrl(item.id) : "";
  } catch {
    url = "";
  }

  const act = async (action: () => Promise<unknown>) => {
    if (!isCurrent()) return;
    setNotice("");
    try {
      await action();
    } catch {
      if (isCurrent()) setNotice(phrase(failureKey));
    }
  };
  const reveal = () => item && void act(() => workspaceMediaReveal(item.id));
  const download = () => item && void act(() => workspaceMediaDownload(item.id));
  const open = () => item && void act(() => workspaceFileOpen(item.id));
  const copy = () =>
    void (async () => {
      if (!isCurrent()) return;
      setNotice("");
      try {
        await copyImage(image.current);
        if (isCurrent()) setNotice(phrase("copied"));
      } catch {
        if (isCurrent()) setNotice(phrase(failureKey));
      }
    })();
  const locate = () =>
    void (async () => {
      if (!isCurrent()) return;
      try {
        const chosen = await openDialog({ multiple: false, directory: false, filters: [{ name: phrase("locate"), extensions: LOCATE_EXTENSIONS }] });
        if (typeof chosen === "string" && isCurrent()) {
          setPath(chosen);
          setRetries((count) => count + 1);
        }
      } catch {
        if (isCurrent()) setNotice(phrase(failureKey));
      }
    })();

  const revealButton = (disabled: boolean) => (
    <button type="button" className="media-action" disabled={disabled} onClick={reveal}>
      {phrase("reveal")}
    </button>
  );
  const noticeLine = notice && (
    <p className="media-notice" role="status">
      {notice}
    </p>
  );

  if (isFile && phase === "ready" && item) {
    return (
      <span className="media-file-card" data-find-skip="" onClick={stop}>
        <span className="media-file-badge">{extensionBadge(name)}</span>
        <span className="media-file-text">
          <span className="media-file-name" title={name}>
            {name}
          </span>
          <span className="media-size">{sizeText(item.bytes)}</span>
        </span>
        <button type="button" className="media-action" onClick={open}>
          {phrase("open")}
        </button>
        {revealButton(false)}
        {noticeLine}
      </span>
    );
  }

  const failed = phase === "failed" || phase === "missing" || phase === "outside";
  let failureTitle = phrase(failureKey);
  if (phase === "outside") failureTitle = phrase("outside");
  else if (phase === "missing") failureTitle = phrase("moved");
  else if (reason === "symlink") failureTitle = phrase("mediaSymlink");
  else if (reason === "path_spelling") failureTitle = phrase("mediaSpelling");
  const canLocate = phase === "missing" || reason !== null;
  const ready = phase === "ready";
  const caption = item ? (isVideo ? `${subtypeLabel(mime)} · ${sizeText(item.bytes)}` : sizeText(item.bytes)) : "";

  return (
    <span
      className={`media-card media-card-${isVideo ? "video" : "image"}`}
      data-find-skip=""
      data-phase={phase}
      onClick={(event) => {
        if (event.target !== video.current) {
          event.preventDefault();
          event.stopPropagation();
        }
      }}
    >
      <span className="media-frame">
        {(phase === "loading" || phase === "content") && (
          <span className="media-loading" role="status" aria-label={phrase("loading")} />
        )}
        {url && !isVideo && (phase === "content" || ready) && (
          <img
            ref={image}
            className="media-element"
            src={url}
            alt={alt}
            crossOrigin="anonymous"
            hidden={!ready}
            onLoad={() => isCurrent() && setPhase("ready")}
            onError={() => isCurrent() && setPhase("failed")}
            onClick={() => ready && setLightbox(true)}
          />
        )}
        {url && isVideo && (phase === "content" || ready) && (
          <video
            ref={video}
            className="media-element"
            src={url}
            preload="metadata"
            playsInline
            controls={started}
            hidden={!ready}
            onLoadedMetadata={(event) => {
              if (!isCurrent()) return;
              const length = event.currentTarget.duration;
              if (Number.isFinite(length)) setDuration(length);
              setPhase("ready");
            }}
            onPlay={() => setStarted(true)}
            onError={() => isCurrent() && setPhase("failed")}
          />
        )}
        {ready && mime === "image/gif" && <span className="media-gif">GIF</span>}
        {ready && !isVideo && (
          <button ref={zoomButton} type="button" className="media-zoom" aria-label={phrase("zoom")} title={phrase("zoom")} onClick={() => setLightbox(true)}>
            ⤢
          </button>
        )}
        {ready && isVideo && !started && (
          <button
            type="button"
            className="media-play"
            aria-label={phrase("play")}
            onClick={() => {
              setStarted(true);
              void video.current?.play().catch(() => {});
            }}
          >
            ▶{duration !== null && <span className="media-duration">{durationText(duration)}</span>}
          </button>
        )}
        {failed && (
          <span className="media-failure" role="alert">
            <span className="media-failure-title">{failureTitle}</span>
            {phase === "missing" && <span className="media-failure-line">{phrase("originalLocation", { path })}</span>}
            <span className="media-failure-actions">
              {canLocate ? (
                <button type="button" className="media-action" onClick={locate}>
                  {phrase("locate")}
                </button>
              ) : (
                phase !== "outside" && (
                  <button type="button" className="media-action" onClick={() => setRetries((count) => count + 1)}>
                    {phrase("retry")}
                  </button>
                )
              )}
              {revealButton(!item || phase === "outside" || phase === "missing")}
            </span>
          </span>
        )}
      </span>
      <span className="media-caption">
        <span className="media-name" title={name}>
          {name}
        </span>
        {caption && <span className="media-size">{caption}</span>}
        {ready && (
          <>
            <button type="button" className="media-action" onClick={download}>
              {phrase("download")}
            </button>
            {revealButton(false)}
          </>
        )}
      </span>
      {noticeLine}
      {lightbox && ready && !isVideo && (
        <MediaLightbox
          url={url}
          label={alt || name}
          name={name}
          notice={notice}
          phrase={phrase}
          onCopy={copy}
          onDownload={download}
          onReveal={reveal}
          onClose={() => {
            setLightbox(false);
            if (zoomButton.current?.isConnected) zoomButton.current.focus({ preventScroll: true });
          }}
        />
      )}
    </span>
  );
}
