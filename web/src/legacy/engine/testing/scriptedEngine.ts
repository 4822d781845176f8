import { EngineClient, type InitializeResult } from "../client";
import { EVENT_CURSOR_KEY } from "../eventCursor";
import type { EngineEvent } from "../events";
import { MemoryStorage } from "./memoryStorage";
import { ScriptedSocket, type SentRequest } from "../../../testing/scriptedSocket";

export type SentFrame = SentRequest;

export type EngineAnswer =
  | { readonly result: unknown }
  | { readonly error: { readonly code?: number; readonly message?: string; readonly data?: unknown } }
  // No answer: the request stays waiting.
  | null;

export type MethodScript = (params: Record<string, unknown>, engine: ScriptedEngine) => EngineAnswer | Promise<EngineAnswer>;

export const TOKEN = "engine-token";
export const STREAM = "stream-a";

export interface Handshake {
  readonly methods?: readonly string[];
  readonly events?: readonly string[];
  readonly features?: readonly string[];
  // Left out of the reply when null.
  readonly eventStream?: { streamId: string; currentSequence: number; earliestSequence: number } | null;
  readonly extra?: Record<string, unknown>;
}

// Plays the engine for one client: every request goes to the method's
// script, answered after the current task like a real socket would.
export class ScriptedEngine {
  readonly storage = new MemoryStorage();
  readonly sockets: ScriptedSocket[] = [];
  readonly delivered: EngineEvent[] = [];
  readonly logged: unknown[][] = [];
  readonly client: EngineClient;
  methods: Record<string, MethodScript> = {};

  constructor() {
    this.client = new EngineClient({
      storage: this.storage,
      socketFactory: (url) => {
        const socket = new ScriptedSocket(url);
        socket.answer = (request) => this.answer(socket, request);
        this.sockets.push(socket);
        return socket;
      },
      logError: (...args) => this.logged.push(args),
    });
    this.client.onEvent = (event) => this.delivered.push(event);
  }

  get socket(): ScriptedSocket {
    const socket = this.sockets.at(-1);
    if (!socket) throw new Error("no socket was opened");
    return socket;
  }

  saveCursor(sequence: number, streamId = STREAM): void {
    this.storage.setItem(EVENT_CURSOR_KEY, JSON.stringify({ streamId, sequence }));
  }

  savedCursor(): unknown {
    return this.storage.json(EVENT_CURSOR_KEY);
  }

  frames(method?: string): SentFrame[] {
    return this.socket.sentText
      .map((text) => JSON.parse(text) as SentFrame)
      .filter((frame) => method === undefined || frame.method === method);
  }

  sequences(): unknown[] {
    return this.delivered.map((event) => (event.deliveryCursor as { sequence?: unknown } | undefined)?.sequence);
  }

  notify(method: string, params?: unknown): void {
    this.socket.receive(JSON.stringify(params === undefined ? { jsonrpc: "2.0", method } : { jsonrpc: "2.0", method, params }));
  }

  // An ordered event of the stream.
  event(sequence: number, streamId = STREAM, method = "event.text"): void {
    this.notify(method, { sessionId: "s-1", delta: `#${sequence}`, deliveryCursor: { streamId, sequence } });
  }

  handshake(shape: Handshake = {}): void {
    const { methods = [], events = [], features = [], extra = {} } = shape;
    const eventStream = shape.eventStream === undefined ? { streamId: STREAM, currentSequence: 0, earliestSequence: 1 } : shape.eventStream;
    this.methods.initialize = () => ({
      result: {
        capabilities: { methods, events, features },
        ...(eventStream === null ? {} : { eventStream }),
        version: "1.2.0",
        ...extra,
      },
    });
  }

  async connect(): Promise<void> {
    const connecting = this.client.connect("127.0.0.1", 8790);
    this.socket.open();
    await connecting;
  }

  async connectAndInitialize(shape: Handshake = {}): Promise<InitializeResult> {
    this.handshake(shape);
    await this.connect();
    return this.client.initialize(TOKEN);
  }

  private answer(socket: ScriptedSocket, frame: SentFrame): void {
    const script = this.methods[frame.method];
    const reply = (answer: EngineAnswer) => {
      if (answer === null || socket.readyState !== 1) return;
      socket.receive(JSON.stringify({ jsonrpc: "2.0", id: frame.id, ...answer }));
    };
    queueMicrotask(() => {
      const answer = script ? script(frame.params, this) : { error: { code: -32601, message: "Method not found" } };
      if (answer instanceof Promise) void answer.then(reply);
      else reply(answer);
    });
  }
}

// Lets every queued microtask and reply run.
export async function settle(rounds = 10): Promise<void> {
  for (let i = 0; i < rounds; i += 1) await Promise.resolve();
}
