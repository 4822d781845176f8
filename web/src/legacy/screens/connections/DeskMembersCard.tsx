// The company's users: an administrator manages anyone but himself and the
// owner; others see their own Agents.

import { useState } from "react";
import type { DeskMember } from "../../model/connections/MailboxStore";
import { useStore } from "../conversation/useStore";
import { SettingsCard } from "../settings/SettingsLayout";
import type { MailboxProps } from "./MailboxSettings";

function MemberForm({ member, store, texts, onDone }: MailboxProps & { readonly member: DeskMember; readonly onDone: () => void }) {
  const [name, setName] = useState(member.name);
  const [role, setRole] = useState(member.role);
  const [state, setState] = useState(member.state);
  const save = async () => {
    if (await store.write("members.save", { memberId: member.id, name, role, state, expectedRevision: member.revision }, texts.userSaved)) onDone();
  };
  return (
    <form
      className="connections-form"
      onSubmit={(event) => {
        event.preventDefault();
        void save();
      }}
    >
      <label>
        {texts.displayName}
        <input maxLength={120} value={name} onChange={(event) => setName(event.target.value)} />
      </label>
      <label>
        {texts.role}
        <select value={role} onChange={(event) => setRole(event.target.value)}>
          <option value="viewer">{texts.viewer}</option>
          <option value="member">{texts.member}</option>
          <option value="admin">{texts.administrator}</option>
        </select>
      </label>
      <label>
        {texts.state}
        <select value={state} onChange={(event) => setState(event.target.value)}>
          <option value="active">{texts.active}</option>
          <option value="suspended">{texts.suspended}</option>
        </select>
      </label>
      <p className="settings-description">{texts.suspendNote}</p>
      <button type="submit" className="ui-button">
        {texts.saveUser}
      </button>
    </form>
  );
}

export function DeskMembersCard({ store, texts }: MailboxProps) {
  const state = useStore(store);
  const [editing, setEditing] = useState<string | null>(null);
  const agentName = (id: string) => state.agents.find((agent) => agent.id === id)?.name ?? id;
  return (
    <SettingsCard title={state.admin ? texts.usersAdmin : texts.usersMine}>
      <ul className="connections-list">
        {state.members.map((member) => {
          const manageable = state.admin && member.id !== state.memberId && member.role !== "owner";
          return (
            <li key={member.id} className="settings-item" data-member={member.id}>
              <div className="settings-item-text">
                <strong>{member.name}</strong>
                <p className="settings-description">{[member.role, member.state, member.agentIds.map(agentName).join(" / ")].join(" · ")}</p>
                {editing === member.id ? <MemberForm member={member} store={store} texts={texts} onDone={() => setEditing(null)} /> : null}
              </div>
              {manageable && editing !== member.id ? (
                <button type="button" className="ui-button" onClick={() => setEditing(member.id)}>
                  {texts.manage}
                </button>
              ) : null}
            </li>
          );
        })}
      </ul>
    </SettingsCard>
  );
}
