// The managed terminal's engine calls, each refused with the terminal's
// unavailable text unless the session is a managed one and the engine
// offers what the call needs.

import type { EngineClient } from "../../engine";
import type { ExternalSession } from "./externalRecords";
import type { MirrorCallbacks } from "./terminal/TerminalMirror";

export const TERMINAL_MIRROR = "external.sessions.terminal-mirror.v1";
export const TERMINAL_STREAM = "external.sessions.terminal-stream.v2";
const PREFIX = "external.sessions.terminal.";

export interface TerminalHost {
  readonly client: () => EngineClient | null;
  readonly session: () => ExternalSession | null;
  readonly text: (key: string) => string;
}

export function terminalStreaming(client: EngineClient | null): boolean {
  return client?.supportsFeature(TERMINAL_STREAM) === true;
}

function unavailable(host: TerminalHost, key = "externalSessionsTerminalUnavailable"): Promise<never> {
  return Promise.reject(new Error(host.text(key)));
}

/** Reads a text snapshot of the selected managed session's terminal. */
export function readTerminalSnapshot(host: TerminalHost): Promise<unknown> {
  const client = host.client();
  const session = host.session();
  if (!client || session?.sourceId !== "runtime" || !client.supportsFeature(TERMINAL_MIRROR) || !client.supports(`${PREFIX}snapshot`)) return unavailable(host);
  return client.terminalSnapshot(session.id);
}

export function terminalCallbacks(host: TerminalHost): MirrorCallbacks {
  const withMethod = (method: string, run: (client: EngineClient) => Promise<unknown>, key?: string): Promise<unknown> => {
    const client = host.client();
    if (!client || !client.supports(`${PREFIX}${method}`)) return unavailable(host, key);
    return run(client);
  };
  return {
    onAttach: (mode, takeover, cols, rows) => {
      const client = host.client();
      const session = host.session();
      if (!client || session?.sourceId !== "runtime" || !terminalStreaming(client) || !client.supports(`${PREFIX}attach`)) return unavailable(host);
      return client.attachTerminal(session.id, { mode, takeover, cols, rows });
    },
    onInput: (streamId, text) => withMethod("raw-input", (client) => client.terminalRawInput(streamId, text)),
    onResize: (streamId, cols, rows) => withMethod("resize", (client) => client.terminalResize(streamId, cols, rows)),
    onScroll: (streamId, direction, lines) => withMethod("scroll", (client) => client.terminalScroll(streamId, direction, lines)),
    onHandoffReady: (streamId, handoffId) =>
      withMethod("handoff-ready", (client) => client.readyTerminalHandoff(streamId, handoffId), "externalSessionsOldEngine"),
    onRelease: async (streamId, force) => {
      const client = host.client();
      if (client?.supports(`${PREFIX}release`)) return client.releaseTerminal(streamId, force);
      return null;
    },
    subscribe: (listener) => host.client()?.onTerminalEvent(listener) ?? (() => {}),
  };
}
