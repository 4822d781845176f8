// The task's tool views in the dock: the review of changes, the terminal
// evidence, the local browser and the project files.
import { useEffect, useState } from "react";
import { useT } from "../../../i18n/TranslationContext";
import type { SurfaceTab } from "../../model/dock/surfaceTabs";
import { browserAddress, reviewLines, terminalEntries, terminalRunning } from "../../model/dock/toolViews";
import type { TaskState } from "../../model/transcript/taskState";
import type { TranscriptItem } from "../../model/transcript/transcriptItems";

const SEARCH_PAUSE_MS = 140;

export interface WorkbenchToolSurfaceProps {
  readonly item: SurfaceTab;
  readonly items: readonly TranscriptItem[];
  readonly taskState: TaskState | null;
  readonly onRunCommand: (command: string) => void;
  // False when the address is not a local preview.
  readonly onOpenBrowser: (item: SurfaceTab, address: string) => boolean;
  readonly onCompose: (text: string) => void;
  readonly searchFiles: (query: string, sessionId: string) => Promise<string[]>;
}

export default function WorkbenchToolSurface(props: WorkbenchToolSurfaceProps) {
  const { item } = props;
  if (item.type === "review") return <ReviewView diff={item.diff} />;
  if (item.tool === "terminal") return <TerminalView {...props} />;
  if (item.tool === "browser") return <BrowserView {...props} />;
  if (item.tool === "files") return <FilesView {...props} />;
  return null;
}

function ToolHead({ title, hint }: { readonly title: string; readonly hint: string }) {
  return (
    <header className="dock-tool-head">
      <strong>{title}</strong>
      <small>{hint}</small>
    </header>
  );
}

function ReviewView({ diff }: { readonly diff: string | undefined }) {
  const { t } = useT();
  const lines = reviewLines(diff);
  return (
    <div className="dock-tool" data-tool="review">
      <ToolHead title={t("extensionReview")} hint={t("extensionReviewHint")} />
      {lines.length === 0 ? (
        <p className="dock-tool-empty">{t("extensionReviewEmpty")}</p>
      ) : (
        <pre className="dock-review">
          {lines.map((line, index) => (
            <span key={index} data-line={line.kind}>
              {line.text}
              {"\n"}
            </span>
          ))}
        </pre>
      )}
    </div>
  );
}

function TerminalView({ items, taskState, onRunCommand }: WorkbenchToolSurfaceProps) {
  const { t } = useT();
  const [command, setCommand] = useState("");
  const entries = terminalEntries(items);
  const running = terminalRunning(taskState);
  const send = () => {
    const text = command.trim();
    if (!text) return;
    onRunCommand(text);
    setCommand("");
  };
  return (
    <div className="dock-tool" data-tool="terminal">
      <ToolHead title={t("extensionTerminal")} hint={t("extensionTerminalHint")} />
      <p className="dock-tool-status" data-running={running || undefined}>
        {running ? t("extensionRunning") : t("extensionReady")}
        {taskState?.checkpoint?.current ? ` · ${taskState.checkpoint.current}` : ""}
      </p>
      {entries.length === 0 ? (
        <p className="dock-tool-empty">{t("extensionTerminalEmpty")}</p>
      ) : (
        <ol className="dock-terminal">
          {entries.map((entry, index) => (
            <li key={index}>
              <b>{entry.label}</b>
              <pre>{entry.body}</pre>
            </li>
          ))}
        </ol>
      )}
      <form
        className="dock-tool-form"
        onSubmit={(event) => {
          event.preventDefault();
          send();
        }}
      >
        <textarea value={command} aria-label={t("extensionTerminalCommand")} placeholder={t("extensionTerminalCommand")} onChange={(event) => setCommand(event.target.value)} />
        <button type="submit" className="ui-button" disabled={!command.trim()}>
          {t("extensionTerminalSend")}
        </button>
      </form>
    </div>
  );
}

function BrowserView({ item, onOpenBrowser }: WorkbenchToolSurfaceProps) {
  const { t } = useT();
  const [address, setAddress] = useState("localhost:3000");
  const [invalid, setInvalid] = useState(false);
  return (
    <div className="dock-tool" data-tool="browser">
      <ToolHead title={t("extensionBrowser")} hint={t("extensionBrowserHint")} />
      <form
        className="dock-tool-form dock-address"
        onSubmit={(event) => {
          event.preventDefault();
          setInvalid(!onOpenBrowser(item, browserAddress(address)));
        }}
      >
        <span aria-hidden="true">http://</span>
        <input value={address} aria-label={t("extensionBrowserAddress")} aria-invalid={invalid || undefined} onChange={(event) => setAddress(event.target.value)} />
        <button type="submit" className="ui-button">
          {t("extensionBrowserOpen")}
        </button>
      </form>
      {invalid ? (
        <p className="dock-tool-error" role="alert">
          {t("extensionBrowserInvalid")}
        </p>
      ) : null}
    </div>
  );
}

function FilesView({ item, onCompose, searchFiles }: WorkbenchToolSurfaceProps) {
  const { t } = useT();
  const [query, setQuery] = useState("");
  const [found, setFound] = useState<{ files: string[]; error: string; busy: boolean }>({ files: [], error: "", busy: false });
  const sessionId = item.owner.sessionId ?? "";
  useEffect(() => {
    let current = true;
    const run = () => {
      setFound((state) => ({ ...state, busy: true }));
      searchFiles(query, sessionId).then(
        (files) => current && setFound({ files, error: "", busy: false }),
        (error: unknown) => current && setFound({ files: [], error: error instanceof Error ? error.message : String(error), busy: false }),
      );
    };
    const timer = setTimeout(run, query === "" ? 0 : SEARCH_PAUSE_MS);
    return () => {
      current = false;
      clearTimeout(timer);
    };
  }, [query, sessionId, searchFiles]);
  return (
    <div className="dock-tool" data-tool="files">
      <ToolHead title={t("extensionFiles")} hint={t("extensionFilesHint")} />
      <input type="search" value={query} aria-label={t("extensionFilesSearch")} placeholder={t("extensionFilesSearch")} onChange={(event) => setQuery(event.target.value)} />
      <p className="dock-tool-status">
        {found.busy ? `${t("extensionRunning")} · ` : ""}
        {item.owner.cwd}
      </p>
      {found.error ? (
        <p className="dock-tool-error" role="alert">
          {found.error}
        </p>
      ) : null}
      {!found.busy && !found.error && found.files.length === 0 ? <p className="dock-tool-empty">{t("extensionFilesEmpty")}</p> : null}
      <ul className="dock-files">
        {found.files.map((path) => (
          <li key={path}>
            <button type="button" title={t("extensionFilesUse")} onClick={() => onCompose(`@${path} `)}>
              {path}
            </button>
          </li>
        ))}
      </ul>
    </div>
  );
}
