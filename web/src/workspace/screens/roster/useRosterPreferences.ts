// The roster's arrangement for the shown Workspace, read when the Workspace
// changes and written whole on every change.

import { useCallback, useEffect, useRef, useState } from "react";
import { mergePreference, readPreferences, writePreferences, type EntryPreference, type RosterPreferences } from "./rosterPreferences";

export interface RosterPreferenceState {
  readonly map: RosterPreferences;
  update(id: string, fields: EntryPreference): void;
  replace(map: RosterPreferences): void;
}

export function useRosterPreferences(workspaceId: string | null): RosterPreferenceState {
  const [state, setState] = useState<{ workspaceId: string | null; map: RosterPreferences }>(() => ({
    workspaceId,
    map: workspaceId ? readPreferences(workspaceId) : {},
  }));
  useEffect(() => {
    setState({ workspaceId, map: workspaceId ? readPreferences(workspaceId) : {} });
  }, [workspaceId]);
  // A map read for another Workspace is never shown or written.
  const map = state.workspaceId === workspaceId ? state.map : {};
  const latest = useRef(map);
  latest.current = map;

  const replace = useCallback(
    (next: RosterPreferences) => {
      if (!workspaceId) return;
      latest.current = next;
      writePreferences(workspaceId, next);
      setState({ workspaceId, map: next });
    },
    [workspaceId],
  );
  const update = useCallback((id: string, fields: EntryPreference) => replace(mergePreference(latest.current, id, fields)), [replace]);
  return { map, update, replace };
}
