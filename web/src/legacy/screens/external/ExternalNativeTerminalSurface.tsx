// The managed terminal drawn by xterm.js: output as it arrives, typing while
// this window holds control, and the controls of each mirror state. Loaded
// on its own so the emulator costs nothing until a terminal is shown.

import "@xterm/xterm/css/xterm.css";
import { FitAddon } from "@xterm/addon-fit";
import { Terminal } from "@xterm/xterm";
import { useEffect, useRef, useState } from "react";
import { TerminalMirror, type MirrorCallbacks, type TerminalEmulator } from "../../model/external/terminal/TerminalMirror";
import type { WindowLocale } from "../../model/window/LegacyWindowModel";
import { useStore } from "../conversation/useStore";
import { KEY_CONTROLS, TERMINAL_TEXTS } from "./terminalTexts";
import { TERMINAL_FONT, TERMINAL_THEME } from "./terminalTheme";

export interface TerminalSurfaceProps {
  readonly sessionId: string;
  readonly locale: WindowLocale;
  readonly callbacks: MirrorCallbacks;
}

function emulatorOf(terminal: Terminal, fit: FitAddon): TerminalEmulator {
  return {
    write: (bytes) => terminal.write(bytes),
    reset: () => terminal.reset(),
    fit: () => fit.fit(),
    focus: () => terminal.focus(),
    get cols() {
      return terminal.cols;
    },
    get rows() {
      return terminal.rows;
    },
  };
}

const coarsePointer = () => globalThis.matchMedia?.("(pointer: coarse)").matches === true;

export default function ExternalNativeTerminalSurface({ sessionId, locale, callbacks }: TerminalSurfaceProps) {
  const texts = TERMINAL_TEXTS[locale];
  const host = useRef<HTMLDivElement>(null);
  const [mirror, setMirror] = useState<TerminalMirror | null>(null);
  const [keysShown, setKeysShown] = useState(coarsePointer);
  const callbackRef = useRef(callbacks);
  callbackRef.current = callbacks;

  useEffect(() => {
    const element = host.current;
    if (!element) return;
    const terminal = new Terminal({
      allowProposedApi: false,
      convertEol: false,
      cursorBlink: true,
      cursorStyle: "block",
      fontFamily: TERMINAL_FONT,
      fontSize: 12,
      lineHeight: 1.22,
      scrollback: 5000,
      theme: TERMINAL_THEME,
    });
    const fit = new FitAddon();
    terminal.loadAddon(fit);
    terminal.open(element);
    terminal.textarea?.setAttribute("aria-label", texts.inputHint);
    const relay: MirrorCallbacks = {
      onAttach: (...args) => callbackRef.current.onAttach(...args),
      onInput: (...args) => callbackRef.current.onInput(...args),
      onResize: (...args) => callbackRef.current.onResize(...args),
      onScroll: (...args) => callbackRef.current.onScroll(...args),
      onHandoffReady: (...args) => callbackRef.current.onHandoffReady(...args),
      onRelease: (...args) => callbackRef.current.onRelease(...args),
      subscribe: (listener) => callbackRef.current.subscribe(listener),
    };
    const next = new TerminalMirror(sessionId, relay, emulatorOf(terminal, fit));
    setMirror(next);
    const data = terminal.onData((text) => next.type(text));
    const observer = new ResizeObserver(() => next.resized());
    observer.observe(element);
    // The first attach waits for a frame so the fit sees the laid-out size.
    const frame = requestAnimationFrame(() => void next.start());
    return () => {
      cancelAnimationFrame(frame);
      observer.disconnect();
      data.dispose();
      next.dispose();
      terminal.dispose();
    };
  }, [sessionId, texts.inputHint]);

  const snapshot = useStore(mirror ?? PLACEHOLDER);
  const state = snapshot.state;
  const control = state === "control";
  const focusTerminal = () => {
    if (control) requestAnimationFrame(() => host.current?.querySelector("textarea")?.focus());
  };
  useEffect(focusTerminal, [control]);

  const keyButton = (label: string, title: string, run: () => void) => (
    <button key={label} type="button" className="ui-button" disabled={!control} title={`${title} · ${label}`} onClick={() => (run(), focusTerminal())}>
      {label}
    </button>
  );
  return (
    <div className="external-terminal" data-state={state}>
      <div className="external-terminal-bar">
        <span role="status">{texts[state]}</span>
        {snapshot.message ? <span className="external-error">{snapshot.message}</span> : null}
        {state === "observe" ? (
          <button type="button" className="ui-button" onClick={() => globalThis.confirm(texts.takeoverQuestion) && void mirror?.attach("control", true, false)}>
            {texts.takeControl}
          </button>
        ) : null}
        {state === "closed" || state === "error" || state === "external" ? (
          <button type="button" className="ui-button" onClick={() => void mirror?.attach("control", false, true)}>
            {texts.reconnect}
          </button>
        ) : null}
        {control ? (
          <>
            <button type="button" className="ui-button" aria-pressed={keysShown} onClick={() => setKeysShown((shown) => !shown)}>
              {keysShown ? texts.hideKeys : texts.showKeys}
            </button>
            <button type="button" className="ui-button" onClick={() => void mirror?.release()}>
              {texts.releaseControl}
            </button>
          </>
        ) : null}
      </div>
      {keysShown ? (
        <div className="external-terminal-keys">
          {KEY_CONTROLS.map((entry) => keyButton(entry.label, texts[entry.key], () => mirror?.type(entry.bytes)))}
          {keyButton("PgUp", texts.pageUp, () => mirror?.scroll("up"))}
          {keyButton("PgDn", texts.pageDown, () => mirror?.scroll("down"))}
        </div>
      ) : null}
      <div
        ref={host}
        className="external-terminal-screen"
        data-testid="terminal-screen"
        tabIndex={control ? 0 : -1}
        onFocus={focusTerminal}
        onPointerDown={focusTerminal}
      />
    </div>
  );
}

// Read before the emulator mounts: the surface shows "connecting".
const PLACEHOLDER = new TerminalMirror("", {
  onAttach: async () => null,
  onInput: async () => null,
  onResize: async () => null,
  onScroll: async () => null,
  onHandoffReady: async () => null,
  onRelease: async () => null,
  subscribe: () => () => {},
}, { write: () => {}, reset: () => {}, fit: () => {}, focus: () => {}, cols: 80, rows: 24 });
