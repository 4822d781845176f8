// "Mailbox & main Bot": in a company Space, the mailboxes bound to its Desk
// on this host, the users and project grants, and the directed tasks.

import { useEffect, useMemo, useState } from "react";
import { mailboxGate } from "../../model/connections/mailbox";
import { MailboxStore, OFFLINE_REFUSAL, type MailboxClient } from "../../model/connections/MailboxStore";
import type { SpaceRecord } from "../../model/window/engineRecords";
import type { WindowLocale } from "../../model/window/LegacyWindowModel";
import { useStore } from "../conversation/useStore";
import { SettingsCard, SettingsItem, SettingsNotice } from "../settings/SettingsLayout";
import { DeskMembersCard } from "./DeskMembersCard";
import { DeskTasksCard } from "./DeskTasksCard";
import { draftFrom, EMPTY_DRAFT, MailboxBindForm, type BindDraft } from "./MailboxBindForm";
import { MailConnectionRow } from "./MailConnectionRow";
import { localError, mailboxTexts, type MailboxTexts } from "./mailboxTexts";
import { ProjectGrantsCard } from "./ProjectGrantsCard";

export interface MailboxProps {
  readonly store: MailboxStore;
  readonly texts: MailboxTexts;
}

function MailboxCard({ store, texts, spaceName }: MailboxProps & { readonly spaceName: string }) {
  const state = useStore(store);
  const [draft, setDraft] = useState<BindDraft>(EMPTY_DRAFT);
  const [password, setPassword] = useState("");
  const runtimeReady = state.runtime?.ready === true;
  return (
    <SettingsCard
      title={texts.title}
      description={`${spaceName} · ${texts.scope}`}
      aside={
        <button type="button" className="ui-button" onClick={() => void store.reload()}>
          {texts.refresh}
        </button>
      }
    >
      <p className="settings-description">{texts.note}</p>
      {state.runtime && !runtimeReady ? <SettingsNotice tone="warning" title={texts.prerequisites} body={state.runtime.reason === "python-missing" ? texts.pythonMissing : texts.receiverSetup} /> : null}
      {state.error ? <SettingsNotice tone="error" title={texts.needsAttention} body={localError(state.error, texts, OFFLINE_REFUSAL)} /> : null}
      {state.success ? <SettingsNotice tone="success" title={state.success} /> : null}
      {state.offline ? <SettingsNotice tone="warning" title={texts.offlineTitle} body={texts.offlineBody} /> : null}
      {state.me === null ? (
        <p className="settings-empty" role="status">{texts.connecting}</p>
      ) : (
        <>
          <SettingsItem title={texts.mainBot} hint={`${state.me.name} · ${state.me.role}`} />
          <SettingsItem title={texts.projectScope} controlId="mailbox-project">
            <select id="mailbox-project" value={state.projectId} onChange={(event) => store.selectProject(event.target.value)}>
              <option value="">{texts.selectProject}</option>
              {state.projects.map((project) => (
                <option key={project.id} value={project.id}>
                  {project.name}
                </option>
              ))}
            </select>
          </SettingsItem>
          <MailboxBindForm store={store} texts={texts} draft={draft} setDraft={setDraft} password={password} setPassword={setPassword} />
        </>
      )}
      <ul className="connections-list">
        {state.connections.map((connection) => (
          <MailConnectionRow
            key={connection.id}
            connection={connection}
            store={store}
            texts={texts}
            onSetUp={() => {
              store.selectProject(connection.projectId);
              setDraft(draftFrom(connection));
              setPassword("");
            }}
          />
        ))}
      </ul>
    </SettingsCard>
  );
}

function OpenMailbox({ client, space, texts }: { readonly client: MailboxClient; readonly space: SpaceRecord; readonly texts: MailboxTexts }) {
  const store = useMemo(() => new MailboxStore(client, { id: space.id, profileId: space.profileId ?? "", name: space.name }), [client, space.id, space.profileId, space.name]);
  useEffect(() => {
    store.open();
    return () => store.close();
  }, [store]);
  return (
    <>
      <MailboxCard store={store} texts={texts} spaceName={space.name} />
      <DeskMembersCard store={store} texts={texts} />
      <ProjectGrantsCard store={store} texts={texts} />
      <DeskTasksCard store={store} texts={texts} />
    </>
  );
}

export function MailboxSettings({ client, space, locale }: { readonly client: MailboxClient | null; readonly space: SpaceRecord | null; readonly locale: WindowLocale }) {
  const texts = mailboxTexts(locale);
  const gate = mailboxGate(space?.kind, (method) => client?.supports(method) === true);
  if (gate === "personal" || !space) return <SettingsNotice title={texts.selectCompany} body={texts.selectCompanyBody} />;
  if (gate === "update" || !client) return <SettingsNotice tone="warning" title={texts.updateRequired} body={texts.updateRequiredBody} />;
  return <OpenMailbox client={client} space={space} texts={texts} />;
}
