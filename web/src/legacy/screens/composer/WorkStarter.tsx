// The start screen of the chat place when no conversation is open: a
// described outcome and reference material become the first message to the
// work assistant.

import { useEffect, useRef, useState, type ClipboardEvent } from "react";
import { mergeAttachments, type DraftAttachment } from "../../model/composer/attachments";
import { listenForDrops, type DropSubscribe } from "../../model/composer/fileDrops";
import type { Locale } from "../../model/composer/runtimeTexts";
import { starterText, type StarterTextKey } from "../../model/composer/starterTexts";
import { workPrompt } from "../../model/composer/workPrompt";
import { isComposingKey } from "../../model/drafts/draftRules";
import { AttachmentChips } from "./AttachmentChips";
import "./composer.css";

export interface WorkStarterProps {
  readonly locale: Locale;
  readonly busy: boolean;
  readonly onStart: (request: { prompt: string; draftText: string; attachments: readonly DraftAttachment[] }) => Promise<unknown>;
  readonly onPickFiles: (kind: "image" | "file") => Promise<DraftAttachment[]>;
  readonly onPickDirectory: () => Promise<DraftAttachment[]>;
  // Null: the paste holds no image and goes on as text.
  readonly onPasteImages: (event: ClipboardEvent<HTMLTextAreaElement>) => Promise<DraftAttachment[]> | null;
  readonly onDropPaths: (paths: readonly string[]) => Promise<DraftAttachment[]>;
  readonly subscribeDrops?: DropSubscribe;
}

const EXAMPLES: readonly StarterTextKey[] = ["example1", "example2", "example3"];

export function WorkStarter({ locale, busy, onStart, onPickFiles, onPickDirectory, onPasteImages, onDropPaths, subscribeDrops }: WorkStarterProps) {
  const text = (key: StarterTextKey) => starterText(locale, key);
  const [value, setValue] = useState("");
  const [attachments, setAttachments] = useState<readonly DraftAttachment[]>([]);
  const [hovering, setHovering] = useState(false);
  const adding = useRef(false);
  const field = useRef<HTMLTextAreaElement>(null);
  const latest = useRef({ busy, onDropPaths });
  latest.current = { busy, onDropPaths };

  // Only one add at a time, and none while a start runs.
  const add = async (source: () => Promise<DraftAttachment[]> | null) => {
    if (adding.current || latest.current.busy) return;
    const pending = source();
    if (!pending) return;
    adding.current = true;
    try {
      const added = await pending;
      setAttachments((current) => mergeAttachments(current, added));
    } finally {
      adding.current = false;
    }
  };

  useEffect(() => {
    if (!subscribeDrops) return undefined;
    return listenForDrops(subscribeDrops, (drop) => {
      if (drop.kind === "enter" || drop.kind === "over") return setHovering(!latest.current.busy);
      setHovering(false);
      if (drop.kind === "drop" && drop.paths.length > 0) void add(() => latest.current.onDropPaths(drop.paths));
    });
  }, [subscribeDrops]);

  const ready = !busy && (value.trim() !== "" || attachments.length > 0);
  const send = async () => {
    if (!ready) return;
    await onStart({ prompt: workPrompt("general", value, locale), draftText: value.trim(), attachments });
  };

  return (
    <section className="work-starter" data-hovering={hovering || undefined}>
      <header>
        <small className="work-starter-eyebrow">{text("eyebrow")}</small>
        <h1>{text("title")}</h1>
        <p>{text("lead")}</p>
      </header>
      <textarea
        ref={field}
        aria-label={text("fieldLabel")}
        placeholder={text("placeholder")}
        value={value}
        disabled={busy}
        onChange={(event) => setValue(event.target.value)}
        onPaste={(event) => {
          const pending = onPasteImages(event);
          if (pending) void add(() => pending);
        }}
        onKeyDown={(event) => {
          if (event.key === "Enter" && (event.ctrlKey || event.metaKey) && !isComposingKey(event)) {
            event.preventDefault();
            void send();
          }
        }}
      />
      <div className="work-starter-reference">
        <strong>{text("reference")}</strong>
        <button type="button" className="ui-button" disabled={busy} onClick={() => void add(() => onPickFiles("image"))}>
          {text("images")}
        </button>
        <button type="button" className="ui-button" disabled={busy} onClick={() => void add(() => onPickFiles("file"))}>
          {text("files")}
        </button>
        <button type="button" className="ui-button" disabled={busy} onClick={() => void add(onPickDirectory)}>
          {text("folder")}
        </button>
        <small>{hovering ? text("dropActive") : text("dropNote")}</small>
      </div>
      <AttachmentChips
        attachments={attachments}
        disabled={busy}
        removeLabel={(name) => `${text("remove")}${name}`}
        onRemove={(id) => setAttachments((current) => current.filter((entry) => entry.id !== id))}
      />
      <footer>
        <small>{text("footer")}</small>
        <kbd>{text("shortcut")}</kbd>
        <button type="button" className="ui-button primary" disabled={!ready} onClick={() => void send()}>
          {busy ? text("starting") : text("send")}
        </button>
      </footer>
      <ul className="work-starter-examples">
        {EXAMPLES.map((key) => (
          <li key={key}>
            <button
              type="button"
              className="ui-button"
              disabled={busy}
              onClick={() => {
                setValue(text(key));
                field.current?.focus();
              }}
            >
              {text(key)}
            </button>
          </li>
        ))}
      </ul>
    </section>
  );
}
