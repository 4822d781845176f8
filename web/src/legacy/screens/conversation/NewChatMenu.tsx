// The sidebar's "New" menu: a fresh topic with the selected colleague, and
// hiring a colleague by hand in the personal Space.

import { useState } from "react";
import type { WindowLocale } from "../../model/window/LegacyWindowModel";
import { localTexts } from "../../model/window/localTexts";
import { HIRE_TEXTS } from "./hireTexts";

export interface NewChatMenuProps {
  readonly locale: WindowLocale;
  readonly busy: boolean;
  readonly personal: boolean;
  readonly onFreshTopic: (() => void) | null;
  readonly onManualHire: () => void;
}

export function NewChatMenu({ locale, busy, personal, onFreshTopic, onManualHire }: NewChatMenuProps) {
  const texts = localTexts(HIRE_TEXTS, locale);
  const [open, setOpen] = useState(false);
  const entry = (label: string, hint: string, action: () => void) => (
    <button
      type="button"
      role="menuitem"
      disabled={busy}
      onClick={() => {
        setOpen(false);
        action();
      }}
    >
      <strong>{label}</strong>
      <small>{hint}</small>
    </button>
  );
  return (
    <div className="legacy-new-menu" onKeyDown={(event) => event.key === "Escape" && setOpen(false)}>
      <button type="button" className="ui-button" aria-expanded={open} onClick={() => setOpen(!open)}>
        {texts.newButton}
      </button>
      {open ? (
        <div className="legacy-row-menu" role="menu">
          {onFreshTopic ? entry(texts.freshTopic, texts.freshTopicHint, onFreshTopic) : null}
          {personal ? entry(texts.manualHire, texts.manualHireHint, onManualHire) : null}
        </div>
      ) : null}
    </div>
  );
}
