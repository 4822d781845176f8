// The docked "agents" tool beside a conversation: the conversation's team of
// delegated agents, their rooms and the code tasks run for it.

import { useEffect, useMemo, useState, useSyncExternalStore } from "react";
import { AgentTeamModel, type TeamClient } from "../../model/team/AgentTeamModel";
import { memberName, type HostAgent } from "../../model/team/teamRules";
import { teamTexts } from "../../model/team/teamTexts";
import { CodeTasksSection } from "./CodeTasksSection";
import { DirectPanel } from "./DirectPanel";
import { MembersSection } from "./MembersSection";
import { RoomPanel } from "./RoomPanel";
import { RoomsSection } from "./RoomsSection";
import { TeamContext, type TeamView } from "./teamContext";
import "./team.css";

export interface AgentsDockItem {
  readonly type: "workbench-tool";
  readonly tool: "agents";
  readonly id: string;
  readonly title: string;
  readonly surfaceKind: "agents";
  readonly owner: { readonly place: "chat" | "projects"; readonly sessionId: string; readonly cwd: string };
  readonly mode: "docked";
}

export interface AgentCollaborationSurfaceProps {
  readonly item: AgentsDockItem;
  readonly client: TeamClient;
  readonly agents: readonly HostAgent[];
  readonly locale: "en" | "zh";
  readonly onOpenRuntimeSession?: (runtimeSessionId: string, runtime: string) => void;
}

export default function AgentCollaborationSurface({ item, client, agents, locale, onOpenRuntimeSession }: AgentCollaborationSurfaceProps) {
  const { sessionId, cwd } = item.owner;
  const model = useMemo(() => new AgentTeamModel(client, sessionId), [client, sessionId]);
  const state = useSyncExternalStore(model.subscribe, model.getSnapshot);
  const [chosen, setChosen] = useState<string[]>([]);
  const texts = teamTexts(locale);
  useEffect(() => {
    model.start();
    return () => model.stop();
  }, [model]);

  if (!model.supported) return <p className="team-unsupported">{texts.unsupported}</p>;
  const view: TeamView = { model, state, texts, locale, ownerCwd: cwd, agents, nameOf: (path) => memberName(path, state.team, agents, texts) };
  const started = (id: string) => setChosen((current) => (current.includes(id) ? current : [...current, id]));
  return (
    <TeamContext.Provider value={view}>
      <div className="team-surface">
        <aside className="team-side">
          <header className="team-head">
            <p className="team-eyebrow">Tavo Team</p>
            <h2>{texts.title}</h2>
            <p className="team-note">{texts.hint}</p>
            <button type="button" className="ui-button" onClick={() => void model.refresh()}>
              {texts.refresh}
            </button>
          </header>
          {state.error ? (
            <div className="team-alert" role="alert">
              <strong>{texts.failed}</strong> {state.error}
            </div>
          ) : null}
          {state.team?.budget?.exhausted ? (
            <div className="team-alert" role="alert">
              {texts.budgetExhausted}
            </div>
          ) : null}
          <RoomsSection chosen={chosen} setChosen={setChosen} />
          <MembersSection onStarted={started} />
          <CodeTasksSection onOpenRuntimeSession={onOpenRuntimeSession} />
        </aside>
        <main className="team-main">
          <RoomPanel />
          <DirectPanel />
        </main>
      </div>
    </TeamContext.Provider>
  );
}
