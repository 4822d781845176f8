// Project grants, for administrators: the five grants per user and per
// Agent that is not revoked.

import { useState } from "react";
import { activeAgents } from "../../model/connections/mailbox";
import { useStore } from "../conversation/useStore";
import { SettingsCard } from "../settings/SettingsLayout";
import type { MailboxProps } from "./MailboxSettings";

const GRANTS = ["view", "intake", "dispatch", "execute", "review"] as const;
type GrantMap = Readonly<Record<string, readonly string[]>>;

function toggle(map: GrantMap, id: string, grant: string, on: boolean): GrantMap {
  const current = map[id] ?? [];
  return { ...map, [id]: on ? [...current.filter((entry) => entry !== grant), grant] : current.filter((entry) => entry !== grant) };
}

function GrantGrid({ title, rows, map, onChange }: { readonly title: string; readonly rows: readonly { id: string; name: string }[]; readonly map: GrantMap; readonly onChange: (map: GrantMap) => void }) {
  return (
    <fieldset className="connections-form">
      <legend>{title}</legend>
      {rows.map((row) => (
        <div key={row.id} className="connections-capabilities">
          <strong>{row.name}</strong>
          {GRANTS.map((grant) => (
            <label key={grant}>
              <input type="checkbox" checked={(map[row.id] ?? []).includes(grant)} onChange={(event) => onChange(toggle(map, row.id, grant, event.target.checked))} /> {grant}
            </label>
          ))}
        </div>
      ))}
    </fieldset>
  );
}

export function ProjectGrantsCard({ store, texts }: MailboxProps) {
  const state = useStore(store);
  const [id, setId] = useState("");
  const [name, setName] = useState("");
  const [grants, setGrants] = useState<GrantMap>({});
  const [memberGrants, setMemberGrants] = useState<GrantMap>({});
  const [revision, setRevision] = useState(0);
  if (!state.admin) return null;
  const editSelected = () => {
    const project = state.projects.find((entry) => entry.id === state.projectId);
    if (!project) return;
    setId(project.id);
    setName(project.name);
    setGrants(project.grants);
    setMemberGrants(project.memberGrants);
    setRevision(project.revision);
  };
  return (
    <SettingsCard title={texts.grantsTitle}>
      <form
        className="connections-form"
        onSubmit={(event) => {
          event.preventDefault();
          void store.write("projects.save", { id: id.trim(), name, grants, memberGrants, expectedRevision: revision }, texts.grantsSaved);
        }}
      >
        <label>
          {texts.projectId}
          <input
            required
            pattern="[A-Za-z0-9._:@\-]+"
            maxLength={160}
            placeholder="tavo"
            value={id}
            onChange={(event) => {
              setId(event.target.value);
              setRevision(0);
            }}
          />
        </label>
        <label>
          {texts.projectName}
          <input required maxLength={200} value={name} onChange={(event) => setName(event.target.value)} />
        </label>
        <button type="button" className="ui-button" onClick={editSelected}>
          {texts.editSelected}
        </button>
        <GrantGrid title={texts.userGrants} rows={state.members} map={memberGrants} onChange={setMemberGrants} />
        <GrantGrid title={texts.agentGrants} rows={activeAgents(state.agents)} map={grants} onChange={setGrants} />
        <button type="submit" className="ui-button" disabled={state.busy}>
          {texts.saveGrants}
        </button>
      </form>
    </SettingsCard>
  );
}
