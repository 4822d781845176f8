// The collaboration Workspace overlay drawn from its model's snapshot.

import { useMemo, useRef, useState } from "react";
import { ModalDialog } from "../../../ui/dialog/ModalDialog";
import type { CollaborationModel } from "../../model/collaboration/CollaborationModel";
import type { CollaborationViewState } from "../../model/collaboration/collaborationState";
import { CollaborationComposer } from "./CollaborationComposer";
import { CollaborationMessages } from "./CollaborationMessages";
import { CollaborationSidebar } from "./CollaborationSidebar";
import { COLLABORATION_TEXTS, errorText } from "./collaborationTexts";
import { canAdminister, currentChannel, isReady, workspaceName, type CollaborationLocale, type CollaborationParts } from "./collaborationView";
import { CreateChannelForm } from "./CreateChannelForm";
import { collaborationMemberLabels } from "./memberLabels";
import { MemberRoster } from "./MemberRoster";
import "./collaboration.css";

export interface WorkspaceCollaborationViewProps {
  readonly view: CollaborationViewState;
  readonly model: CollaborationModel;
  readonly locale: string;
  readonly onClose: () => void;
  // Leaving although writes are unconfirmed: their retry identities go.
  readonly onLeaveAnyway: () => void;
  readonly onSignIn: () => void;
}

export function WorkspaceCollaborationView({ view, model, locale: given, onClose, onLeaveAnyway, onSignIn }: WorkspaceCollaborationViewProps) {
  const locale: CollaborationLocale = given === "zh" ? "zh" : "en";
  const texts = COLLABORATION_TEXTS[locale];
  const [createOpen, setCreateOpen] = useState(false);
  const [slug, setSlug] = useState("");
  const [name, setName] = useState("");
  const [leaving, setLeaving] = useState(false);
  const [rosterOpen, setRosterOpen] = useState(false);
  const rosterOpener = useRef<HTMLElement | null>(null);
  const labels = useMemo(() => collaborationMemberLabels(view.members.items), [view.members.items]);
  const parts: CollaborationParts = { view, model, texts, locale, labels };
  const channel = currentChannel(view);
  const ready = isReady(view);
  const roster = view.members;

  const openRoster = (opener: HTMLElement) => {
    rosterOpener.current = opener;
    setRosterOpen(true);
  };
  const chooseWorkspace = (workspaceId: string) => {
    setCreateOpen(false);
    setSlug("");
    setName("");
    void model.selectWorkspace(workspaceId);
  };

  return (
    <div className="collab-overlay" aria-label={texts.title}>
      <CollaborationSidebar
        {...parts}
        createOpen={createOpen}
        onToggleCreate={() => setCreateOpen((open) => !open)}
        onChooseWorkspace={chooseWorkspace}
        onLeave={() => (model.hasUnresolvedMutations() ? setLeaving(true) : onClose())}
      />
      <main className="collab-main">
        <header className="collab-header">
          <div>
            <h1>{channel ? `# ${channel.displayName}` : texts.workTogether}</h1>
            <p className="collab-muted">{view.workspaceId ? workspaceName(view, view.workspaceId) : texts.chooseToStart}</p>
          </div>
          <div className="collab-row">
            <button type="button" className="ui-button" disabled={!ready} onClick={(event) => openRoster(event.currentTarget)}>
              {texts.members}
              {roster.phase !== "unsupported" ? ` · ${roster.items.length}${roster.nextCursor !== null ? "+" : ""}` : ""}
            </button>
            <button type="button" className="ui-button" disabled={!ready || view.syncing} onClick={() => void model.sync()}>
              {view.syncing ? texts.syncing : texts.refresh}
            </button>
          </div>
        </header>
        <p className="collab-boundary">{texts.boundary}</p>
        {view.error ? (
          <div className="collab-error" role="alert">
            <span>{errorText(view.error, locale)}</span>
            {view.error === "AUTH_REQUIRED" ? (
              <button type="button" className="ui-button ui-button-primary" onClick={onSignIn}>
                {texts.authorize}
              </button>
            ) : null}
          </div>
        ) : null}
        {createOpen && canAdminister(view) ? <CreateChannelForm {...parts} slug={slug} name={name} onSlug={setSlug} onName={setName} /> : null}
        <CollaborationMessages {...parts} />
        <CollaborationComposer {...parts} onChooseMentions={openRoster} />
      </main>
      {rosterOpen ? (
        <MemberRoster
          {...parts}
          onClose={() => {
            setRosterOpen(false);
            rosterOpener.current?.focus();
          }}
        />
      ) : null}
      {leaving ? (
        <ModalDialog title={texts.backToLocal} onClose={() => setLeaving(false)}>
          <p>{texts.leaveWarning}</p>
          <div className="collab-row">
            <button type="button" className="ui-button" autoFocus onClick={() => setLeaving(false)}>
              {texts.stayAndCheck}
            </button>
            <button type="button" className="ui-button ui-button-danger" onClick={onLeaveAnyway}>
              {texts.leaveAnyway}
            </button>
          </div>
        </ModalDialog>
      ) : null}
    </div>
  );
}
