import type { AutomationCopy } from "../../model/automations/automationCopy";
import { stateHelp, stateLabel, type DisplayState } from "../../model/automations/jobState";

export function StateBadge({ state, copy, compact = false }: { readonly state: DisplayState; readonly copy: AutomationCopy; readonly compact?: boolean }) {
  return (
    <span className={`automation-badge automation-badge-${state}${compact ? " automation-badge-compact" : ""}`} data-state={state} title={stateHelp(state, copy)}>
      {stateLabel(state, copy)}
    </span>
  );
}
