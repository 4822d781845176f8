// The active Space with a menu of the others; choosing one switches behind
// the shield.

import { useState } from "react";
import { isAccessUnavailable } from "../../model/conversations/conversationSpace";
import type { SpaceSwitcher as SpaceSwitchModel } from "../../model/conversations/spaceSwitch";
import type { SpaceDirectory, SpaceRecord } from "../../model/window/engineRecords";
import type { WindowLocale } from "../../model/window/LegacyWindowModel";
import { localTexts } from "../../model/window/localTexts";
import { SPACE_TEXTS } from "./spaceTexts";

export interface SpaceSwitcherProps {
  readonly directory: SpaceDirectory | null;
  readonly switching: boolean;
  readonly locale: WindowLocale;
  readonly spaces: SpaceSwitchModel;
}

export function SpaceSwitcher({ directory, switching, locale, spaces }: SpaceSwitcherProps) {
  const texts = localTexts(SPACE_TEXTS, locale);
  const [open, setOpen] = useState(false);
  if (!directory) return null;
  const nameOf = (space: SpaceRecord) => (space.kind === "personal" && space.name === "Personal" ? texts.myWorkspace : space.name);
  const lineOf = (space: SpaceRecord) =>
    isAccessUnavailable(space) ? texts.unavailable : space.kind === "personal" ? texts.personal : space.authoritative ? texts.managed : texts.legacy;
  const active = directory.spaces.find((space) => space.id === directory.activeId);
  const choose = (space: SpaceRecord) => {
    setOpen(false);
    void spaces.switchSpace(space.id);
  };
  return (
    <div className="legacy-space-switcher">
      <button
        type="button"
        className="legacy-space-trigger"
        disabled={switching}
        title={directory.switchLocked ? texts.lockedTitle : texts.switchTitle}
        aria-expanded={open}
        onClick={() => setOpen(!open)}
      >
        <span className="legacy-space-letter">{(active ? nameOf(active) : "?").slice(0, 1).toUpperCase()}</span>
        <span className="legacy-brand-space">{active ? nameOf(active) : ""}</span>
        <small>{switching ? texts.switching : texts.workspace}</small>
      </button>
      {open ? (
        <div className="legacy-space-menu" role="menu" aria-label={texts.menuTitle}>
          <strong>{texts.menuTitle}</strong>
          <small>{texts.menuHint}</small>
          {directory.spaces.map((space) => {
            const current = space.id === directory.activeId;
            return (
              <button
                key={space.id}
                type="button"
                role="menuitemradio"
                aria-checked={current}
                disabled={!current && (directory.switchLocked || isAccessUnavailable(space))}
                onClick={() => (current ? setOpen(false) : choose(space))}
              >
                <span className="legacy-space-letter">{nameOf(space).slice(0, 1).toUpperCase()}</span>
                <span>
                  {nameOf(space)}
                  <small>{lineOf(space)}</small>
                </span>
                {current ? <span aria-hidden="true">✓</span> : null}
              </button>
            );
          })}
          {directory.switchLocked ? <small>{texts.lockedNote}</small> : null}
        </div>
      ) : null}
    </div>
  );
}
