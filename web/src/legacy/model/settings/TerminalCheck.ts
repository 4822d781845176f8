// Which `tavo` a fresh login shell would run: the check asks for the managed
// copy's status and the shell's answer together, never two runs at once.

import { Store } from "../../../lib/store";
import type { CommandLineTavoStatus, TerminalTavoStatus } from "../lifecycle/lifecycleServices";

export type CopyState = "ready" | "copied" | "failed";

export interface TerminalCheckState {
  readonly terminal: TerminalTavoStatus | null;
  readonly checking: boolean;
  readonly checkFailed: boolean;
  readonly copyState: CopyState;
}

export interface TerminalCheckServices {
  readonly inspectCli: () => Promise<CommandLineTavoStatus>;
  readonly inspectTerminal: () => Promise<TerminalTavoStatus>;
  // Replaces the card's status of the managed copy.
  readonly onStatus: (status: CommandLineTavoStatus) => void;
  readonly copy: (text: string) => Promise<boolean>;
}

export class TerminalCheck extends Store<TerminalCheckState> {
  private inFlight = false;
  private active = true;

  constructor(private readonly services: TerminalCheckServices) {
    super({ terminal: null, checking: false, checkFailed: false, copyState: "ready" });
  }

  private patch(change: Partial<TerminalCheckState>): void {
    if (this.active) this.setSnapshot({ ...this.getSnapshot(), ...change });
  }

  async run(): Promise<void> {
    if (this.inFlight || !this.active) return;
    this.inFlight = true;
    this.patch({ checking: true, checkFailed: false, copyState: "ready" });
    const [cli, terminal] = await Promise.allSettled([this.services.inspectCli(), this.services.inspectTerminal()]);
    this.inFlight = false;
    if (!this.active) return;
    this.patch(terminal.status === "fulfilled" ? { terminal: terminal.value, checking: false } : { terminal: null, checkFailed: true, checking: false });
    // A failed inspect keeps the previous status without a word.
    if (cli.status === "fulfilled") this.services.onStatus(cli.value);
  }

  async copy(line: string): Promise<void> {
    const copied = await this.services.copy(line).catch(() => false);
    this.patch({ copyState: copied ? "copied" : "failed" });
  }

  activate(): void {
    this.active = true;
  }

  dispose(): void {
    this.active = false;
  }
}
