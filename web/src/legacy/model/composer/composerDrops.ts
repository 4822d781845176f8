// Files dropped on the window while a conversation is open join that
// conversation's draft, unless it cannot be written to or the person moved
// on before the paths were classified.

import { Store } from "../../../lib/store";
import type { DraftAttachment } from "./attachments";
import type { WindowFileDrop } from "./fileDrops";

export interface ComposerDropHost {
  selected(): string | null;
  writable(sessionId: string): boolean;
  classify(paths: readonly string[]): Promise<DraftAttachment[]>;
  add(sessionId: string, attachments: readonly DraftAttachment[]): void;
}

export class ComposerDropTarget extends Store<{ readonly highlighted: boolean }> {
  private dropping = false;

  constructor(private readonly host: ComposerDropHost) {
    super({ highlighted: false });
  }

  handle(drop: WindowFileDrop): Promise<void> {
    const sessionId = this.host.selected();
    const writable = sessionId !== null && this.host.writable(sessionId);
    this.highlight((drop.kind === "enter" || drop.kind === "over") && writable);
    if (drop.kind !== "drop" || !writable || drop.paths.length === 0 || this.dropping) return Promise.resolve();
    return this.classifyInto(sessionId, drop.paths);
  }

  private async classifyInto(sessionId: string, paths: readonly string[]): Promise<void> {
    this.dropping = true;
    try {
      const attachments = await this.host.classify(paths);
      if (this.host.selected() === sessionId && this.host.writable(sessionId)) this.host.add(sessionId, attachments);
    } finally {
      this.dropping = false;
    }
  }

  private highlight(highlighted: boolean): void {
    if (this.getSnapshot().highlighted !== highlighted) this.setSnapshot({ highlighted });
  }
}
