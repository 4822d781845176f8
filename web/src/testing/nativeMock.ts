// A stand-in for the desktop side, shared by the unit tests and the browser
// tests: it answers every command from a table that a test scripts, and
// records the calls in order. `installNativeMock` must stay self-contained
// (no imports, no outer names) because the browser tests send its source
// text into the page.

/**
 * How the mock answers one call. A `hold` call stays pending until `release`.
 * A `relay` call is answered by the page's `__TAVO_NATIVE_RELAY__(command, args)`,
 * which a browser test exposes to answer from a live stand-in.
 */
export type MockAnswer =
  | { readonly answer: unknown }
  | { readonly reject: string }
  | { readonly hold: true }
  | { readonly relay: true };

export type RelayedAnswer = { readonly answer: unknown } | { readonly reject: string };

/** Per command: one answer for every call, or a list used in turn whose last entry repeats. */
export type MockScript = Readonly<Record<string, MockAnswer | readonly MockAnswer[]>>;

export interface MockCall {
  readonly command: string;
  readonly args: Record<string, unknown>;
}

export interface NativeMock {
  readonly calls: MockCall[];
  /** The commands called so far, in order. */
  commands(): string[];
  script(command: string, answer: MockAnswer | readonly MockAnswer[]): void;
  /** Settles the oldest held call of `command`; false when none is held. */
  release(command: string, answer: { readonly answer: unknown } | { readonly reject: string }): boolean;
  /** Delivers a window event to the page's listeners of that event. */
  emit(event: string, payload: unknown): void;
  remove(): void;
}

declare global {
  var __TAVO_NATIVE_MOCK__: NativeMock | undefined;
  var __TAVO_NATIVE_RELAY__: ((command: string, args: Record<string, unknown>) => Promise<RelayedAnswer>) | undefined;
}

export function installNativeMock(script: MockScript = {}): NativeMock {
  const clone = (value: unknown): unknown => (value === undefined ? null : JSON.parse(JSON.stringify(value)));
  const noStorageCleanup = {
    supported: false,
    directory: "",
    managedEntries: 0,
    managedBytes: 0,
    protectedEntries: 0,
    removedEntries: 0,
    reclaimedBytes: 0,
    failedEntries: 0,
    scanComplete: true,
  };
  const cliStatus = {
    path: "/home/tavo/.tavo/bin/tavo",
    bundledVersion: "1.2.0",
    available: true,
    installed: true,
    current: true,
    managed: true,
    blocked: false,
  };
  const listeners: { event: string; handler: number; eventId: number }[] = [];
  let nextEventId = 1;
  type Default = (args: Record<string, unknown>) => MockAnswer;
  const value = (answer: unknown): Default => () => ({ answer });
  const defaults: Record<string, Default> = {
    renderer_ready: value(null),
    set_badge: value(null),
    ensure_extension_window_width: value(false),
    workspace_entry_mode: value("workspace"),
    workspace_connection: value({
      port: 4100,
      token: "a".repeat(64),
      instanceId: "00000000-0000-4000-8000-000000000000",
      root: "/home/tavo/Tavo Workspace",
      syntheticOnly: false,
      executionMode: "workspace",
    }),
    workspace_dev_connection: () => ({ reject: "Workspace Dev is unavailable in release builds" }),
    start_serve: value(4242),
    read_discovery: value(null),
    read_serve_log: value(""),
    terminate_legacy_serve: value(null),
    start_panel: value("http://127.0.0.1:4310/"),
    inspect_command_line_tavo: value(cliStatus),
    install_command_line_tavo: value(cliStatus),
    synchronize_command_line_tavo: value(cliStatus),
    inspect_terminal_tavo: value({ path: null, version: null, usesManagedCli: false, pathSource: "desktopEnvironment" }),
    workspace_media_reveal: value(null),
    workspace_media_download: value(false),
    workspace_file_open: value(null),
    workspace_export_conversation: value(false),
    get_home: value("/home/tavo"),
    write_temp_image: value("/home/tavo/.tavo/desktop/media/paste-1-1-0.png"),
    classify_attachment_paths: (args) => ({
      answer: (Array.isArray(args.paths) ? args.paths : []).map((path) => ({ path, kind: "file", byteSize: 0 })),
    }),
    read_presentation_image: value("data:image/png;base64,"),
    pending_crash_report: value(null),
    discard_pending_crash_report: value(null),
    record_renderer_failure: value(null),
    submit_crash_report: value({ reportId: "mock-report", status: "received", occurrenceCount: 1 }),
    desktop_update_info: value({
      arch: "x86_64",
      channel: "stable",
      desktop: "1.2.1",
      engine: "1.2.0",
      isolatedCandidate: false,
    }),
    desktop_restart_for_update: value(null),
    desktop_updater_target: value(null),
    desktop_check_update: value(null),
    take_update_restart_marker: value(false),
    restart_after_update: value(null),
    inspect_desktop_update_storage: value(noStorageCleanup),
    clean_desktop_update_storage: value(noStorageCleanup),
    "plugin:event|listen": (args) => {
      const eventId = nextEventId++;
      listeners.push({ event: String(args.event), handler: Number(args.handler), eventId });
      return { answer: eventId };
    },
    "plugin:event|unlisten": (args) => {
      const index = listeners.findIndex((l) => l.event === args.event && l.eventId === args.eventId);
      if (index >= 0) listeners.splice(index, 1);
      return { answer: null };
    },
    "plugin:dialog|open": value(null),
    "plugin:dialog|save": value(null),
    "plugin:opener|open_url": value(null),
    "plugin:app|version": value("1.2.1"),
    "plugin:notification|is_permission_granted": value(true),
    "plugin:window|get_all_windows": value(["main"]),
    "plugin:webview|create_webview_window": value(null),
    "plugin:resources|close": value(null),
    "plugin:updater|download": value(2),
    "plugin:updater|install": value(null),
    "plugin:updater|download_and_install": value(null),
  };

  const table = new Map<string, MockAnswer | readonly MockAnswer[]>(Object.entries(script));
  const turns = new Map<string, number>();
  const held: { command: string; settle: (answer: { answer: unknown } | { reject: string }) => void }[] = [];
  const calls: MockCall[] = [];

  const answerFor = (command: string, args: Record<string, unknown>): MockAnswer => {
    const scripted = table.get(command);
    if (scripted === undefined) {
      const fallback = defaults[command];
      return fallback ? fallback(args) : { reject: `Command ${command} not found` };
    }
    if (!Array.isArray(scripted)) return scripted as MockAnswer;
    const turn = turns.get(command) ?? 0;
    turns.set(command, turn + 1);
    return scripted[Math.min(turn, scripted.length - 1)] as MockAnswer;
  };

  const settleWith = (answer: { answer: unknown } | { reject: string }): Promise<unknown> =>
    "reject" in answer ? Promise.reject(answer.reject) : Promise.resolve(clone(answer.answer));

  const callbacks = new Map<number, { fn: (payload: unknown) => void; once: boolean }>();
  let nextCallback = 1;
  const deliver = (id: number, payload: unknown) => {
    const entry = callbacks.get(id);
    if (!entry) return;
    if (entry.once) callbacks.delete(id);
    entry.fn(payload);
  };

  const marker = Object.freeze({
    invoke(command: string, args?: Record<string, unknown>): Promise<unknown> {
      const sent = (args === undefined ? {} : clone(args)) as Record<string, unknown>;
      calls.push({ command: String(command), args: sent });
      const answer = answerFor(String(command), sent);
      if ("hold" in answer) {
        return new Promise((resolve, reject) => {
          held.push({ command, settle: (settled) => settleWith(settled).then(resolve, reject) });
        });
      }
      if ("relay" in answer) {
        const relay = globalThis.__TAVO_NATIVE_RELAY__;
        if (!relay) return Promise.reject(`Command ${command} has no relay`);
        return relay(String(command), sent).then(settleWith);
      }
      return settleWith(answer);
    },
    transformCallback(fn: (payload: unknown) => void, once = false): number {
      const id = nextCallback++;
      callbacks.set(id, { fn, once });
      return id;
    },
    unregisterCallback(id: number): void {
      callbacks.delete(id);
    },
    deliver,
  });

  const mock: NativeMock = {
    calls,
    commands: () => calls.map((call) => call.command),
    script(command, answer) {
      table.set(command, answer);
      turns.delete(command);
    },
    release(command, answer) {
      const index = held.findIndex((entry) => entry.command === command);
      if (index < 0) return false;
      const [entry] = held.splice(index, 1);
      entry!.settle(answer);
      return true;
    },
    emit(event, payload) {
      for (const listener of listeners.filter((l) => l.event === event)) {
        deliver(listener.handler, { event, id: listener.eventId, payload: clone(payload) });
      }
    },
    remove() {
      delete (globalThis as { __TAVO_DESKTOP__?: unknown }).__TAVO_DESKTOP__;
      delete (globalThis as { __TAVO_NATIVE_MOCK__?: unknown }).__TAVO_NATIVE_MOCK__;
    },
  };

  Object.defineProperty(globalThis, "__TAVO_DESKTOP__", { value: marker, configurable: true, writable: false });
  Object.defineProperty(globalThis, "__TAVO_NATIVE_MOCK__", { value: mock, configurable: true, writable: false });
  return mock;
}
