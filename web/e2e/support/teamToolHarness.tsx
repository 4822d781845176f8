/// <reference types="vite/client" />
// A page that shows the agent collaboration tool alone, connected to a fake
// older engine, until the extension dock that will host it exists. The
// engine's address, token and the owner conversation come in the hash.
import { createRoot } from "react-dom/client";
import { EngineClient } from "../../src/legacy/engine";
import AgentCollaborationSurface from "../../src/legacy/screens/team/AgentCollaborationSurface";
import "../../src/styles.css";

interface HarnessTarget {
  readonly host: string;
  readonly port: number;
  readonly token: string;
  readonly sessionId: string;
  readonly cwd: string;
}

declare global {
  interface Window {
    __openedSessions: Array<[string, string]>;
  }
}

async function main() {
  const target = JSON.parse(decodeURIComponent(location.hash.slice(1))) as HarnessTarget;
  const client = new EngineClient({ storage: null });
  await client.connect(target.host, target.port);
  await client.initialize(target.token);
  window.__openedSessions = [];
  const item = {
    type: "workbench-tool",
    tool: "agents",
    id: "agents-harness",
    title: "Agent collaboration",
    surfaceKind: "agents",
    owner: { place: "chat", sessionId: target.sessionId, cwd: target.cwd },
    mode: "docked",
  } as const;
  createRoot(document.getElementById("root")!).render(
    <AgentCollaborationSurface
      item={item}
      client={client}
      agents={[{ ref: "main", name: "Tavo" }]}
      locale="en"
      onOpenRuntimeSession={(runtimeSessionId, runtime) => window.__openedSessions.push([runtimeSessionId, runtime])}
    />,
  );
}

void main();
