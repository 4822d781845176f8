// The logic of the managed terminal's mirror, apart from the emulator that
// draws it: attaching with an observe fallback, batching typed input into
// ordered sends, numbered output frames, handoffs and closing. One mirror
// serves one session for as long as the surface is mounted.

import { Store } from "../../../../lib/store";
import type { EngineEvent } from "../../../engine/events";
import { cut, messageOf } from "../externalRules";

export type SurfaceState = "connecting" | "control" | "observe" | "handoff" | "closed" | "error" | "external";

export const INPUT_DELAY_MS = 12;
export const INPUT_FLUSH_UNITS = 16_384;
export const RESIZE_DELAY_MS = 80;
export const GAP_MESSAGE = "terminal frame sequence gap";
export const INVALID_FRAME_MESSAGE = "invalid terminal frame";

export interface TerminalEmulator {
  write(bytes: Uint8Array): void;
  reset(): void;
  fit(): void;
  focus(): void;
  readonly cols: number | undefined;
  readonly rows: number | undefined;
}

export interface AttachedStream {
  readonly streamId: string;
  readonly mode: "control" | "observe";
}

export interface MirrorCallbacks {
  readonly onAttach: (mode: string, takeover: boolean, cols: number, rows: number) => Promise<unknown>;
  readonly onInput: (streamId: string, text: string) => Promise<unknown>;
  readonly onResize: (streamId: string, cols: number, rows: number) => Promise<unknown>;
  readonly onScroll: (streamId: string, direction: "up" | "down", lines: number) => Promise<unknown>;
  readonly onHandoffReady: (streamId: string, handoffId: string) => Promise<unknown>;
  readonly onRelease: (streamId: string, force: boolean) => Promise<unknown>;
  readonly subscribe: (listener: (event: EngineEvent) => void) => () => void;
}

export interface MirrorState {
  readonly state: SurfaceState;
  readonly message: string;
}

function readStream(value: unknown): AttachedStream | null {
  if (value === null || typeof value !== "object") return null;
  const { streamId, mode } = value as Record<string, unknown>;
  if (typeof streamId !== "string" || streamId === "" || (mode !== "control" && mode !== "observe")) return null;
  return { streamId, mode };
}

function decodeBase64(text: string): Uint8Array {
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i += 1) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

const sizeOf = (value: number | undefined, fallback: number) => Math.max(2, value && value > 0 ? value : fallback);

export class TerminalMirror extends Store<MirrorState> {
  private stream: AttachedStream | null = null;
  private lastSeq: number | null = null;
  private pending = "";
  private inputTimer: ReturnType<typeof setTimeout> | null = null;
  private resizeTimer: ReturnType<typeof setTimeout> | null = null;
  private chain: Promise<void> = Promise.resolve();
  private accepting = false;
  private sendError: unknown = null;
  private unsubscribe: (() => void) | null = null;
  private disposed = false;

  constructor(
    private readonly sessionId: string,
    private readonly callbacks: MirrorCallbacks,
    private readonly emulator: TerminalEmulator,
  ) {
    super({ state: "connecting", message: "" });
  }

  private set(state: SurfaceState, message?: string): void {
    this.setSnapshot({ state, message: message === undefined ? this.getSnapshot().message : cut(message) });
  }

  /** Listens to the engine and asks for control, as the surface's first attach. */
  start(): Promise<void> {
    this.unsubscribe = this.callbacks.subscribe((event) => this.onEvent(event));
    return this.attach("control", false, false);
  }

  async attach(mode: "control" | "observe", takeover: boolean, force: boolean): Promise<void> {
    this.set("connecting", "");
    try {
      await this.detach(force);
    } catch (error) {
      this.set("error", messageOf(error));
      return;
    }
    try {
      this.emulator.fit();
    } catch {
      // A surface without a size yet keeps the default one.
    }
    const cols = sizeOf(this.emulator.cols, 80);
    const rows = sizeOf(this.emulator.rows, 24);
    try {
      this.attached(await this.callbacks.onAttach(mode, takeover, cols, rows));
    } catch (error) {
      if (mode !== "control" || takeover) {
        this.set("error", messageOf(error));
        return;
      }
      try {
        this.attached(await this.callbacks.onAttach("observe", false, cols, rows));
      } catch (fallbackError) {
        this.set("error", messageOf(fallbackError));
      }
    }
  }

  private attached(answer: unknown): void {
    const stream = readStream(answer);
    if (!stream) throw new Error(INVALID_FRAME_MESSAGE);
    if (this.disposed) {
      void this.callbacks.onRelease(stream.streamId, true).catch(() => {});
      return;
    }
    this.stream = stream;
    this.lastSeq = null;
    this.sendError = null;
    this.chain = Promise.resolve();
    this.accepting = stream.mode === "control";
    this.emulator.reset();
    this.set(stream.mode);
    if (stream.mode === "control") this.emulator.focus();
  }

  // --- input ---

  /** Typed data and key controls; ignored unless this window holds control. */
  type(data: string): void {
    if (!this.accepting || this.stream?.mode !== "control" || data === "") return;
    this.pending += data;
    if (this.pending.length >= INPUT_FLUSH_UNITS) {
      this.flush();
      return;
    }
    if (this.inputTimer === null) this.inputTimer = setTimeout(() => this.flush(), INPUT_DELAY_MS);
  }

  private flush(): void {
    if (this.inputTimer !== null) clearTimeout(this.inputTimer);
    this.inputTimer = null;
    const stream = this.stream;
    const text = this.pending;
    this.pending = "";
    if (!stream || text === "") return;
    this.chain = this.chain.then(async () => {
      if (this.sendError !== null) return;
      try {
        await this.callbacks.onInput(stream.streamId, text);
      } catch (error) {
        this.accepting = false;
        this.sendError = error;
        this.set("error", messageOf(error));
      }
    });
  }

  private async drain(): Promise<void> {
    this.flush();
    await this.chain;
    if (this.sendError !== null) throw this.sendError;
  }

  // --- detaching ---

  private async detach(force: boolean): Promise<void> {
    const stream = this.stream;
    if (!stream) return;
    this.accepting = false;
    try {
      await this.drain();
    } catch (error) {
      if (!force) throw error;
    }
    if (!force && this.sendError === null && stream.mode === "control") this.accepting = true;
    this.stream = null;
    this.lastSeq = null;
    this.sendError = null;
    this.chain = Promise.resolve();
    await this.callbacks.onRelease(stream.streamId, force).catch(() => {});
  }

  /** "Release control": detaches and shows the session as ended. */
  async release(): Promise<void> {
    try {
      await this.detach(false);
      this.set("closed");
    } catch (error) {
      this.set("error", messageOf(error));
    }
  }

  // --- scrolling and resizing ---

  scroll(direction: "up" | "down"): void {
    const stream = this.stream;
    if (!stream || stream.mode !== "control") return;
    const lines = Math.min(1000, Math.max(1, sizeOf(this.emulator.rows, 24) - 2));
    this.flush();
    this.chain = this.chain.then(async () => {
      try {
        await this.callbacks.onScroll(stream.streamId, direction, lines);
      } catch (error) {
        this.set("error", messageOf(error));
      }
    });
  }

  /** The container changed size: fit at once, tell the engine 80 ms after the last change. */
  resized(): void {
    try {
      this.emulator.fit();
    } catch {
      return;
    }
    if (this.resizeTimer !== null) clearTimeout(this.resizeTimer);
    this.resizeTimer = setTimeout(() => {
      this.resizeTimer = null;
      const stream = this.stream;
      if (!stream || stream.mode !== "control") return;
      void this.callbacks.onResize(stream.streamId, sizeOf(this.emulator.cols, 80), sizeOf(this.emulator.rows, 24)).catch(() => {});
    }, RESIZE_DELAY_MS);
  }

  // --- engine events ---

  private onEvent(event: EngineEvent): void {
    const stream = this.stream;
    if (!stream || event.sessionId !== this.sessionId || event.streamId !== stream.streamId) return;
    switch (event.method) {
      case "external.event.terminal.frame":
        this.frame(event);
        return;
      case "external.event.terminal.handoff_requested":
        void this.handoff(stream, typeof event.handoffId === "string" ? event.handoffId : "");
        return;
      case "external.event.terminal.handoff_cancelled":
        if (this.sendError !== null) {
          this.set("error");
          return;
        }
        this.accepting = stream.mode === "control";
        this.set(stream.mode, "");
        if (stream.mode === "control") this.emulator.focus();
        return;
      case "external.event.terminal.closed":
        this.closed(typeof event.reason === "string" ? event.reason : "");
        return;
    }
  }

  private frame(event: EngineEvent): void {
    if (event.encoding !== "ansi-base64") return;
    const seq = typeof event.seq === "number" ? event.seq : NaN;
    const full = event.full === true;
    if (this.lastSeq !== null && seq !== this.lastSeq + 1 && !full) {
      this.set("error", GAP_MESSAGE);
      void this.detach(true);
      return;
    }
    try {
      const bytes = decodeBase64(typeof event.bytes === "string" ? event.bytes : "");
      if (full) this.emulator.reset();
      this.emulator.write(bytes);
      this.lastSeq = seq;
    } catch {
      this.set("error", INVALID_FRAME_MESSAGE);
    }
  }

  private async handoff(stream: AttachedStream, handoffId: string): Promise<void> {
    this.accepting = false;
    this.set("handoff");
    try {
      await this.drain();
      await this.callbacks.onHandoffReady(stream.streamId, handoffId);
    } catch (error) {
      if (this.sendError !== null) {
        this.set("error", messageOf(error));
        return;
      }
      this.accepting = true;
      this.set("control", messageOf(error));
      this.emulator.focus();
    }
  }

  private closed(reason: string): void {
    this.accepting = false;
    this.stream = null;
    this.lastSeq = null;
    if (reason === "control_transferred") this.set("external");
    else if (reason === "released") this.set("closed");
    else this.set("error", reason === "runtime_closed" ? "" : reason.replaceAll("_", " "));
  }

  dispose(): void {
    this.disposed = true;
    if (this.inputTimer !== null) clearTimeout(this.inputTimer);
    if (this.resizeTimer !== null) clearTimeout(this.resizeTimer);
    this.inputTimer = null;
    this.resizeTimer = null;
    this.unsubscribe?.();
    this.unsubscribe = null;
    void this.detach(true);
  }

  /** Whether typed input goes anywhere now. */
  get acceptsInput(): boolean {
    return this.accepting && this.stream?.mode === "control";
  }
}
