// The Workspace interface's module. For now its root only holds the opening
// screen; the connection and the screens come in here.

import { currentLanguage } from "./i18n/languages";
import { createTranslator } from "./i18n/translator";
import { EntryStatusScreen } from "./shell/EntryStatusScreen";

export type WorkspaceMode = "workspace" | "lab";

export default function WorkspaceRoot({ mode }: { readonly mode: WorkspaceMode }) {
  const t = createTranslator(currentLanguage());
  return (
    <div className="workspace-root" data-workspace-mode={mode}>
      <EntryStatusScreen role="status">{t("ws.boot.opening")}</EntryStatusScreen>
    </div>
  );
}
