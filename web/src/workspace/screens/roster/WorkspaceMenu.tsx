// The account area of the sidebar's footer: who is signed in, the
// connection's state and the Workspace shown; it opens the Workspace menu,
// which switches and renames Workspaces and leads to the account settings.

import { useEffect, useRef, useState } from "react";
import { useT } from "../../../i18n/TranslationContext";
import type { Phrase } from "../../../i18n/workspacePhrases";
import type { DirectoryEntry } from "../../core/directory";
import { workspaceLabel } from "../shared/labels";
import { RosterMenu, type RosterMenuEntry } from "./RosterMenu";

export interface WorkspaceMenuProps {
  readonly workspaces: readonly DirectoryEntry[];
  readonly currentId: string | null;
  // The shown Workspace's name.
  readonly name: string;
  readonly disconnected: boolean;
  readonly chooseWorkspace: (workspaceId: string) => void;
  // Null while no Workspace is loaded.
  readonly renameWorkspace: (() => void) | null;
  readonly openAccount: () => void;
}

function workspaceMenuEntries(props: WorkspaceMenuProps, phrase: Phrase, locale: string): RosterMenuEntry[] {
  const { workspaces, currentId, disconnected } = props;
  const state = phrase(disconnected ? "disconnected" : "connected");
  const choices: RosterMenuEntry[] = workspaces
    .filter((entry) => entry.active)
    .map((entry) => {
      const label = workspaceLabel(entry, locale);
      return {
        kind: "item",
        id: `workspace-${entry.workspaceId}`,
        label: entry.workspaceId === currentId ? `${label} ✓` : label,
        disabled: disconnected,
        onSelect: () => props.chooseWorkspace(entry.workspaceId),
      };
    });
  return [
    { kind: "heading", id: "heading", label: phrase("workspaces") },
    ...choices,
    { kind: "separator", id: "separator-choices" },
    ...(props.renameWorkspace ? [{ kind: "item", id: "rename", label: phrase("renameWorkspace"), disabled: disconnected, onSelect: props.renameWorkspace } as const] : []),
    { kind: "item", id: "new", label: phrase("newWorkspace"), note: phrase("newWorkspaceUnavailable"), disabled: true, onSelect: () => undefined },
    { kind: "item", id: "account", label: phrase("account"), onSelect: props.openAccount },
    { kind: "separator", id: "separator-state" },
    { kind: "text", id: "state", label: state },
  ];
}

export function WorkspaceMenu(props: WorkspaceMenuProps) {
  const { workspaces, currentId, name, disconnected } = props;
  const { t, phrase, locale } = useT();
  const [open, setOpen] = useState(false);
  const button = useRef<HTMLButtonElement>(null);
  const state = phrase(disconnected ? "disconnected" : "connected");
  const several = workspaces.filter((entry) => entry.active).length > 1;

  // Another Workspace closes the menu.
  useEffect(() => setOpen(false), [currentId]);

  return (
    <div className="roster-account-area">
      <button
        ref={button}
        type="button"
        className="roster-account"
        aria-label={phrase("workspacesAndAccount")}
        aria-haspopup="menu"
        aria-expanded={open}
        title={state}
        onClick={() => setOpen((value) => !value)}
      >
        <span className="roster-account-avatar" aria-hidden="true">
          {t("ws.me").charAt(0)}
          <span className="roster-status-dot" data-connected={!disconnected} />
        </span>
        <span className="roster-account-text">
          <span>{t("ws.me")}</span>
          <span className="roster-account-workspace">
            <span className="roster-account-name">{name}</span>
            {several && (
              <span className="roster-account-mark" aria-hidden="true">
                {" ⌃⌄"}
              </span>
            )}
          </span>
        </span>
      </button>
      {open && <RosterMenu entries={workspaceMenuEntries(props, phrase, locale)} button={button} className="roster-workspace-menu" label={phrase("workspaces")} onClose={() => setOpen(false)} />}
    </div>
  );
}
