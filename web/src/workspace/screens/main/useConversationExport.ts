// Export of the shown conversation through the desktop's save dialog, one at
// a time. Cancelling the dialog is not a failure.

import { useRef, useState } from "react";
import type { Phrase } from "../../../i18n/workspacePhrases";
import { workspaceExportConversation } from "../../model/desktop";
import { buildConversationExport, type ExportMessage } from "./conversationExport";

export interface ExportSource {
  readonly title: string;
  readonly messages: readonly ExportMessage[];
  readonly start: number;
  readonly authors?: readonly string[];
}

export function useConversationExport(phrase: Phrase, showNotice: (text: string) => void) {
  const running = useRef(false);
  const [exporting, setExporting] = useState(false);

  const run = async (source: () => ExportSource) => {
    if (running.current) return;
    running.current = true;
    setExporting(true);
    try {
      const text = buildConversationExport({ ...source(), you: phrase("exportYou") });
      if (await workspaceExportConversation(text)) showNotice(phrase("exported"));
    } catch {
      showNotice(phrase("exportFailed"));
    } finally {
      running.current = false;
      setExporting(false);
    }
  };
  return { exporting, run };
}
