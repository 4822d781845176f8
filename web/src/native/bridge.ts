// The page's end of the desktop bridge. Only the typed service modules in this
// folder use it; screens import those. Every failure surfaces as a bare
// message string so screens can show it without unwrapping.

export type DesktopArgs = Record<string, unknown>;

export interface TavoDesktopMarker {
  readonly invoke: (command: string, args?: DesktopArgs) => Promise<unknown>;
  readonly transformCallback: (callback: (payload: unknown) => void, once?: boolean) => number;
  readonly unregisterCallback: (id: number) => void;
  readonly deliver: (id: number, payload: unknown) => void;
}

declare global {
  // Injected (frozen) by the desktop app into the top frame of its own page.
  var __TAVO_DESKTOP__: TavoDesktopMarker | undefined;
}

export const DESKTOP_UNAVAILABLE_MESSAGE = "Tavo desktop commands are unavailable outside the desktop app";

function desktopMarker(): TavoDesktopMarker | null {
  const marker: unknown = globalThis.__TAVO_DESKTOP__;
  if (typeof marker !== "object" || marker === null) return null;
  return typeof (marker as { invoke?: unknown }).invoke === "function" ? (marker as TavoDesktopMarker) : null;
}

export function isDesktopShell(): boolean {
  return desktopMarker() !== null;
}

export function failureMessage(reason: unknown): string {
  if (typeof reason === "string") return reason;
  if (reason instanceof Error) return reason.message;
  return String(reason);
}

export async function invoke(command: string, args?: DesktopArgs): Promise<unknown> {
  const marker = desktopMarker();
  if (!marker) throw DESKTOP_UNAVAILABLE_MESSAGE;
  try {
    return await marker.invoke(command, args);
  } catch (reason) {
    throw failureMessage(reason);
  }
}

/** Registers a function that native events are delivered to; answers its id. */
export function registerCallback(callback: (payload: unknown) => void): number {
  const marker = desktopMarker();
  if (!marker || typeof marker.transformCallback !== "function") throw DESKTOP_UNAVAILABLE_MESSAGE;
  return marker.transformCallback(callback);
}

export function unregisterCallback(id: number): void {
  const marker = desktopMarker();
  if (marker && typeof marker.unregisterCallback === "function") marker.unregisterCallback(id);
}

/** The message an answer of the wrong shape rejects with. */
export function unexpectedAnswer(command: string): string {
  return `Unexpected answer from ${command}`;
}

/** Invokes a command and checks the shape of its answer before typing it. */
export async function invokeChecked<T>(
  command: string,
  args: DesktopArgs | undefined,
  accepts: (answer: unknown) => answer is T,
): Promise<T> {
  const answer = await invoke(command, args);
  if (!accepts(answer)) throw unexpectedAnswer(command);
  return answer;
}
