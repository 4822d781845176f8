// A runtime's official installation guide, opened in the system browser:
// the webview never navigates away from the workspace.

import { openExternal } from "../../../../ui/markdown/openExternal";
import { INSTALL_GUIDES } from "./runtimeRules";

export function InstallGuideLink({ runtimeId, text }: { readonly runtimeId: string; readonly text: string }) {
  const url = INSTALL_GUIDES[runtimeId];
  if (!url) return null;
  return (
    <a
      href={url}
      onClick={(event) => {
        event.preventDefault();
        void openExternal(url);
      }}
    >
      {text}
    </a>
  );
}
