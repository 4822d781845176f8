// Plugin panels and the command-line tool.

import { isBoolean, isOneOf, isRecordOf, isString, isStringOrNull } from "./answerShapes";
import { invokeChecked } from "./bridge";

export interface StartPanelRequest {
  readonly command: string;
  readonly args: readonly string[];
  readonly cwd?: string;
  // Null or absent: the panel declares no port.
  readonly portHint?: number | null;
}

/** Runs a plugin's panel command; answers the panel's local URL. */
export function startPanel({ command, args, cwd, portHint }: StartPanelRequest): Promise<string> {
  const request: Record<string, unknown> = { command, args };
  if (cwd !== undefined) request.cwd = cwd;
  if (portHint !== undefined) request.portHint = portHint;
  return invokeChecked("start_panel", request, isString);
}

export interface CommandLineTavoStatus {
  readonly path: string;
  readonly bundledVersion: string;
  readonly available: boolean;
  readonly installed: boolean;
  readonly current: boolean;
  readonly managed: boolean;
  readonly blocked: boolean;
}

const isCommandLineTavoStatus = isRecordOf<CommandLineTavoStatus>({
  path: isString,
  bundledVersion: isString,
  available: isBoolean,
  installed: isBoolean,
  current: isBoolean,
  managed: isBoolean,
  blocked: isBoolean,
});

export function inspectCommandLineTavo(): Promise<CommandLineTavoStatus> {
  return invokeChecked("inspect_command_line_tavo", undefined, isCommandLineTavoStatus);
}

export function installCommandLineTavo(): Promise<CommandLineTavoStatus> {
  return invokeChecked("install_command_line_tavo", undefined, isCommandLineTavoStatus);
}

export function synchronizeCommandLineTavo(): Promise<CommandLineTavoStatus> {
  return invokeChecked("synchronize_command_line_tavo", undefined, isCommandLineTavoStatus);
}

export interface TerminalTavoStatus {
  readonly path: string | null;
  readonly version: string | null;
  readonly usesManagedCli: boolean;
  readonly pathSource: "loginShell" | "desktopEnvironment";
}

const isTerminalTavoStatus = isRecordOf<TerminalTavoStatus>({
  path: isStringOrNull,
  version: isStringOrNull,
  usesManagedCli: isBoolean,
  pathSource: isOneOf(["loginShell", "desktopEnvironment"]),
});

export function inspectTerminalTavo(): Promise<TerminalTavoStatus> {
  return invokeChecked("inspect_terminal_tavo", undefined, isTerminalTavoStatus);
}
