import { DESK_STATES, type DeskState } from "../../model/desk/deskRecords";
import { valueLabel, type GroupsCopy } from "./groupsCopy";

export interface StateFilterProps {
  readonly copy: GroupsCopy;
  readonly current: DeskState;
  onChoose(state: DeskState): void;
}

export function StateFilter({ copy, current, onChoose }: StateFilterProps) {
  return (
    <div className="groups-filter" role="group">
      {DESK_STATES.map((state) => (
        <button key={state} type="button" className="groups-chip" data-state={state} aria-pressed={state === current} onClick={() => onChoose(state)}>
          {valueLabel(copy, "state", state)}
        </button>
      ))}
    </div>
  );
}
