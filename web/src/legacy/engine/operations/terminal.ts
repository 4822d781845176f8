import type { OperationHost } from "../operationHost";

export interface TerminalAttachOptions {
  readonly mode: string;
  readonly takeover: boolean;
  readonly cols: number;
  readonly rows: number;
}

const PREFIX = "external.sessions.terminal.";

export const terminalOperations = {
  terminalSnapshot(this: OperationHost, sessionId: string): Promise<unknown> {
    return this.call(`${PREFIX}snapshot`, { sessionId });
  },
  terminalInput(this: OperationHost, sessionId: string, text: string): Promise<unknown> {
    return this.call(`${PREFIX}input`, { sessionId, text });
  },
  terminalKey(this: OperationHost, sessionId: string, key: string): Promise<unknown> {
    return this.call(`${PREFIX}key`, { sessionId, key });
  },
  async attachTerminal(this: OperationHost, sessionId: string, options: TerminalAttachOptions): Promise<unknown> {
    const { mode, takeover, cols, rows } = options;
    const reply = await this.call(`${PREFIX}attach`, { sessionId, mode, takeover, cols, rows });
    this.terminalInputs.attached(reply);
    return reply;
  },
  terminalRawInput(this: OperationHost, streamId: string, text: string): Promise<unknown> {
    return this.terminalInputs.input(streamId, (inputSeq) => this.call(`${PREFIX}raw-input`, { streamId, text, inputSeq }));
  },
  terminalResize(this: OperationHost, streamId: string, cols: number, rows: number): Promise<unknown> {
    return this.call(`${PREFIX}resize`, { streamId, cols, rows });
  },
  terminalScroll(this: OperationHost, streamId: string, direction: string, lines: number): Promise<unknown> {
    return this.call(`${PREFIX}scroll`, { streamId, direction, lines });
  },
  // Control passes only once the engine has every input typed so far.
  readyTerminalHandoff(this: OperationHost, streamId: string, handoffId: string): Promise<unknown> {
    return this.terminalInputs.handoff(streamId, (throughInputSeq) =>
      this.call(`${PREFIX}handoff-ready`, { streamId, handoffId, throughInputSeq }),
    );
  },
  releaseTerminal(this: OperationHost, streamId: string, discard = false): Promise<unknown> {
    return this.terminalInputs.release(streamId, discard, () => this.call(`${PREFIX}release`, { streamId }));
  },
  openTerminalInWezTerm(this: OperationHost, sessionId: string, takeover: boolean): Promise<unknown> {
    return this.call(`${PREFIX}open-wezterm`, { sessionId, takeover });
  },
};

export type TerminalOperations = typeof terminalOperations;
