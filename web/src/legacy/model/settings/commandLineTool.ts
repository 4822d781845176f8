// What the command-line tool card shows for a status of the managed copy and
// of the login shell's check: badges, the install button and the notices.

import type { CommandLineTavoStatus, TerminalTavoStatus } from "../lifecycle/lifecycleServices";

export type Tone = "neutral" | "success" | "warning" | "error";

export interface Labelled {
  readonly key: string;
  readonly tone: Tone;
}

/** The card's badge; the first matching rule wins. */
export function cliBadge(status: CommandLineTavoStatus | null): Labelled | null {
  if (!status) return null;
  if (status.blocked) return { key: "cliBlocked", tone: "warning" };
  if (!status.available) return { key: "cliUnavailable", tone: status.installed ? "warning" : "neutral" };
  if (status.current && status.managed) return { key: "cliCurrent", tone: "success" };
  if (status.current) return { key: "cliManual", tone: "warning" };
  if (status.installed) return { key: "cliNeedsUpdate", tone: "warning" };
  return { key: "cliNotInstalled", tone: "neutral" };
}

export function installLabelKey(status: CommandLineTavoStatus | null, installing: boolean): string {
  if (installing) return "cliInstalling";
  if (status?.current && status.managed) return "cliCurrent";
  if (status?.current) return "cliManage";
  if (status?.installed) return "cliUpdate";
  return "cliInstall";
}

/** Installing cannot help while running, without a status, when done, or when blocked or unavailable. */
export function installDisabled(status: CommandLineTavoStatus | null, installing: boolean): boolean {
  return installing || !status || (status.current && status.managed) || status.blocked || !status.available;
}

export interface CardNotice {
  readonly tone: Tone;
  readonly titleKey?: string;
  // Shown as it is in place of a title key (the install outcome).
  readonly title?: string;
  readonly bodyKey?: string;
}

/** The notices under the rows, in order: blocked or unavailable, then at most one outcome or state. */
export function cliNotices(status: CommandLineTavoStatus | null, message: string, tone: "success" | "error"): CardNotice[] {
  const notices: CardNotice[] = [];
  if (status?.blocked) notices.push({ tone: "error", titleKey: "cliBlockedTitle", bodyKey: "cliBlockedHint" });
  else if (status && !status.available) notices.push({ tone: "error", titleKey: "cliUnavailableTitle", bodyKey: "cliUnavailableHint" });
  if (message) notices.push({ tone, title: message, bodyKey: tone === "success" ? "cliPathReminder" : undefined });
  else if (status?.current && status.managed) notices.push({ tone: "success", titleKey: "cliReadyTitle", bodyKey: "cliPathReminder" });
  else if (status?.current) notices.push({ tone: "neutral", titleKey: "cliManualTitle", bodyKey: "cliManualHint" });
  return notices;
}

const LINE_BREAKING = /[\r\n\0]/;

/**
 * A shell line that puts the managed directory first on PATH for one terminal,
 * only for a managed install whose path is absolute and a single line. Single
 * quotes in the directory are closed, escaped and reopened.
 */
export function pathLine(status: CommandLineTavoStatus | null): string | null {
  if (!status || !status.installed || !status.managed || status.blocked) return null;
  const path = status.path;
  if (!path || LINE_BREAKING.test(path)) return null;
  const slash = path.lastIndexOf("/");
  if (slash < 0) return null;
  const directory = path.slice(0, slash);
  if (!directory.startsWith("/")) return null;
  return `export PATH='${directory.replaceAll("'", "'\\''")}':"$PATH"; hash -r`;
}

export interface TerminalView {
  readonly terminal: TerminalTavoStatus | null;
  readonly checking: boolean;
  readonly checkFailed: boolean;
}

/** The badge of the login shell's check. */
export function terminalBadge(view: TerminalView, status: CommandLineTavoStatus | null, t: (key: string) => string): { readonly text: string; readonly tone: Tone } {
  const { terminal, checking, checkFailed } = view;
  const tone: Tone = terminal?.usesManagedCli && status?.managed ? "success" : terminal?.path ? "warning" : "neutral";
  if (checking) return { text: t("cliTerminalChecking"), tone };
  if (checkFailed) return { text: t("cliTerminalCheckFailed"), tone };
  if (!terminal?.path) return { text: t("cliTerminalNotFound"), tone };
  const origin = t(terminal.usesManagedCli ? "cliTerminalManaged" : "cliTerminalOther");
  return { text: `${terminal.version ?? t("cliTerminalUnknownVersion")} · ${origin}`, tone };
}
