// The selected organization's board: its header, the work composer and
// the body its directory, desk and snapshot call for.

import { useEffect, useState } from "react";
import { entryOf } from "../../model/desk/deskBoardState";
import type { DeskState } from "../../model/desk/deskRecords";
import { BoardData } from "./BoardData";
import { ErrorCard } from "./ErrorCard";
import type { GroupsStageProps } from "./groupsProps";
import { NoOrganizations } from "./NoOrganizations";
import { StateFilter } from "./StateFilter";
import { WorkComposer } from "./WorkComposer";

export function BoardStage(props: GroupsStageProps) {
  const { copy, directory, state, canManage } = props;
  const profileId = state.selectedProfileId;
  const organization = directory.organizations?.connections.find((entry) => entry.id === profileId);
  const desk = directory.desk?.connections.find((entry) => entry.profileId === profileId);
  const [composing, setComposing] = useState(false);
  useEffect(() => setComposing(false), [profileId]);

  return (
    <section className="groups-stage" data-view="board">
      <header className="groups-header">
        <span className="groups-eyebrow">ORGANIZATION WORKBENCH / DESK</span>
        <h1>{organization?.label || copy.organizationTitle}</h1>
        <p>{copy.organizationHint}</p>
        <span className="groups-badge">{canManage ? copy.managed : copy.readOnly}</span>
        {canManage && desk?.configured ? (
          <button type="button" className="ui-button groups-create-toggle" aria-expanded={composing} onClick={() => setComposing(!composing)}>
            {composing ? copy.backToBoard : `＋ ${copy.createWork}`}
          </button>
        ) : null}
      </header>
      {composing && profileId ? (
        <WorkComposer
          copy={copy}
          onClose={() => setComposing(false)}
          onCreate={async (input) => {
            await props.onCreateTask(profileId, input);
            setComposing(false);
          }}
        />
      ) : (
        <BoardBody {...props} />
      )}
    </section>
  );
}

function BoardBody({ copy, directory, state, filter, canManage, onRetryDirectory, onJoinOrganization, onManageOrganizations, onReadBoard, onOpenTask }: GroupsStageProps) {
  const profileId = state.selectedProfileId;
  if (directory.phase === "idle" || directory.phase === "loading") return <p className="groups-status" role="status">{copy.directoryLoading}</p>;
  if (directory.phase === "error") return <ErrorCard copy={copy} message={directory.error} onRetry={onRetryDirectory} />;
  if (!profileId) return <NoOrganizations copy={copy} code="00 / ORGANIZATION" className="groups-card" onJoin={onJoinOrganization} />;
  const desk = directory.desk?.connections.find((entry) => entry.profileId === profileId);
  if (!desk?.configured) {
    return (
      <div className="groups-card" data-view="binding">
        <b>01 / DESK BINDING</b>
        <strong>{copy.registrationTitle}</strong>
        <p>{desk?.needsRebind ? copy.rebindHint : copy.registrationHint}</p>
        {directory.desk?.legacyUnbound ? <p className="groups-hint">{copy.legacyUnbound}</p> : null}
        <button type="button" className="ui-button" onClick={onManageOrganizations}>
          {copy.manageOrganizations}
        </button>
      </div>
    );
  }
  const read = (chosen: DeskState) => onReadBoard(profileId, chosen);
  const entry = entryOf(state.snapshotsByProfile, profileId);
  if (entry.data) return <BoardData copy={copy} entry={{ ...entry, data: entry.data }} filter={filter} canManage={canManage} onRead={read} onOpen={(taskId) => onOpenTask(profileId, taskId)} />;
  if (entry.phase === "loading") return <p className="groups-status" role="status">{copy.readingBoard}</p>;
  if (entry.phase === "error") return <ErrorCard copy={copy} message={entry.error ?? ""} onRetry={() => read(filter)} />;
  return (
    <div className="groups-card" data-view="ready">
      <b>02 / DESK SYNC</b>
      <strong>{copy.readyTitle}</strong>
      <p>{copy.readyHint}</p>
      <StateFilter copy={copy} current={filter} onChoose={read} />
      <button type="button" className="ui-button" onClick={() => read(filter)}>
        {copy.readBoard}
      </button>
    </div>
  );
}
