// The "Add context" menu beside the composer: images, files, a reference
// folder, or another Agent workspace.

import { useState } from "react";
import { composerText, type ComposerTextKey } from "../../model/composer/composerTexts";
import type { Locale } from "../../model/composer/runtimeTexts";

export type ContextChoice = "images" | "files" | "folder" | "workspace";

const ENTRIES: readonly [ContextChoice, ComposerTextKey, ComposerTextKey][] = [
  ["images", "chooseImages", "chooseImagesHint"],
  ["files", "chooseFiles", "chooseFilesHint"],
  ["folder", "addFolder", "addFolderHint"],
  ["workspace", "switchWorkspace", "switchWorkspaceHint"],
];

export interface AddContextMenuProps {
  readonly locale: Locale;
  readonly disabled: boolean;
  // The menu closes before the choice runs.
  readonly onChoose: (choice: ContextChoice) => void;
}

export function AddContextMenu({ locale, disabled, onChoose }: AddContextMenuProps) {
  const [open, setOpen] = useState(false);
  return (
    <div className="add-context">
      <button type="button" className="ui-button" aria-expanded={open} disabled={disabled} onClick={() => setOpen(!open)}>
        {composerText(locale, "addContext")}
      </button>
      {open && !disabled ? (
        <ul role="menu" className="add-context-menu">
          {ENTRIES.map(([choice, label, hint]) => (
            <li key={choice} role="none">
              <button
                type="button"
                role="menuitem"
                onClick={() => {
                  setOpen(false);
                  onChoose(choice);
                }}
              >
                <strong>{composerText(locale, label)}</strong>
                <small>{composerText(locale, hint)}</small>
              </button>
            </li>
          ))}
        </ul>
      ) : null}
    </div>
  );
}
