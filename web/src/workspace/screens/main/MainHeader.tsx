// The main column's header: who or what is shown, the New Session button,
// the More menu and the manage toggle.

import { useState } from "react";
import type { AgentRecord } from "../../core/workspaceView";
import { ColleagueAvatar } from "../shared/ColleagueAvatar";
import { MoreMenu, type MenuItem } from "./MoreMenu";
import { useT } from "../../../i18n/TranslationContext";

export interface MainHeaderProps {
  readonly title: string;
  readonly subtitle: string;
  readonly agent: AgentRecord | undefined;
  readonly inChannel: boolean;
  readonly menuItems: readonly MenuItem[];
  readonly moreButton: React.RefObject<HTMLButtonElement | null>;
  readonly newSession: { readonly disabled: boolean; readonly run: () => void } | null;
  readonly manage: { readonly shown: boolean; readonly toggle: () => void; readonly ref: React.RefObject<HTMLButtonElement | null> } | null;
  readonly onSettings: (() => void) | null;
}

export function MainHeader({ title, subtitle, agent, inChannel, menuItems, moreButton, newSession, manage, onSettings }: MainHeaderProps) {
  const { t, phrase } = useT();
  const [menuOpen, setMenuOpen] = useState(false);
  return (
    <header className="main-header">
      {inChannel ? (
        <span className="avatar avatar-group" aria-hidden="true">
          #
        </span>
      ) : (
        <ColleagueAvatar agent={agent} large />
      )}
      <div className="main-header-text">
        <h1 className="main-title" title={title}>
          {title}
        </h1>
        <p className="main-subtitle" title={subtitle}>
          {subtitle}
        </p>
      </div>
      <div className="main-header-actions">
        {newSession && (
          <button type="button" className="main-button main-button-quiet" disabled={newSession.disabled} onClick={newSession.run}>
            {phrase("newSession")}
          </button>
        )}
        <MoreMenu label={phrase("more")} open={menuOpen} onOpenChange={setMenuOpen} items={menuItems} buttonRef={moreButton} />
        {onSettings && (
          <button type="button" className="main-icon-button" aria-label={t("ws.settings")} title={t("ws.settings")} onClick={onSettings}>
            ⚙
          </button>
        )}
        {manage && (
          <button
            ref={manage.ref}
            type="button"
            className="main-button main-button-quiet"
            aria-pressed={manage.shown}
            aria-keyshortcuts="Meta+I Control+I"
            onClick={manage.toggle}
          >
            {phrase(manage.shown ? "hideManage" : "manage")}
          </button>
        )}
      </div>
    </header>
  );
}
