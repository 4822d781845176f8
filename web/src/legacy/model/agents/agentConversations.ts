// Opening an agent's conversation in a folder, and the colleague creation
// that asks the main agent to propose one in the personal workspace.

import { latestSessionFor } from "../../../ui/portrait/agentNames";
import type { SessionRecord } from "../window/engineRecords";
import { conversationZone, type Zone } from "../window/zones";

export interface AgentConversationHost {
  sessions(): readonly SessionRecord[];
  activeSpaceId(): string;
  zone(): Zone;
  // False when the change was refused.
  setZone(zone: Zone): boolean;
  openSession(sessionId: string): void;
  startConversation(cwd: string, agentRef: string): Promise<string | null>;
  loadAgents(sessionId: string): Promise<void>;
  // What colleague creation needs to know and do.
  canCreateAgents(): boolean;
  switching(): boolean;
  personalWorkspace(): string | null;
  // Running, read-only or with a draft: not a conversation to stage a prompt in.
  occupied(sessionId: string): boolean;
  stageDraft(sessionId: string, text: string): void;
  creationPrompt(): string;
  setError(text: string): void;
}

export class AgentConversations {
  private creating = false;

  constructor(private readonly host: AgentConversationHost) {}

  private spaceSessions(): SessionRecord[] {
    const spaceId = this.host.activeSpaceId();
    return this.host.sessions().filter((session) => session.spaceId === spaceId);
  }

  /** The agent's newest conversation in `folder`, or a new one there; null when the zone change was refused. */
  async openAgentConversation(agentRef: string, folder: string): Promise<string | null> {
    const sessions = this.spaceSessions();
    const latest = latestSessionFor(sessions, folder, agentRef);
    const zone = conversationZone(latest ?? { cwd: folder });
    if (zone !== "chat" && zone !== "projects") return null;
    if (zone !== this.host.zone() && !this.host.setZone(zone)) return null;
    const sessionId = latest ? latest.id : await this.host.startConversation(folder, agentRef);
    if (!sessionId) return null;
    if (latest) this.host.openSession(sessionId);
    await this.host.loadAgents(sessionId).catch(() => undefined);
    return sessionId;
  }

  /** A new conversation with the agent in `folder`, once the window shows that folder's zone. */
  async startFreshTopic(agentRef: string, folder: string): Promise<string | null> {
    const zone = conversationZone({ cwd: folder });
    if (zone !== this.host.zone() && !this.host.setZone(zone)) return null;
    return this.host.startConversation(folder, agentRef);
  }

  /** Whether "Create a colleague" may run now. */
  available(): boolean {
    return !this.creating && this.host.personalWorkspace() !== null && this.host.canCreateAgents() && !this.host.switching() && this.host.activeSpaceId() === "personal";
  }

  /** The main agent's conversation in the personal workspace with the creation prompt staged in its composer. */
  async startColleagueCreation(): Promise<void> {
    const folder = this.host.personalWorkspace();
    if (!folder || !this.available()) return;
    this.creating = true;
    try {
      if (conversationZone({ cwd: folder }) !== this.host.zone() && !this.host.setZone("chat")) return;
      const latest = latestSessionFor(this.spaceSessions(), folder, "main");
      const sessionId = latest && !this.host.occupied(latest.id) ? latest.id : await this.host.startConversation(folder, "main");
      if (!sessionId) return;
      if (sessionId === latest?.id) this.host.openSession(sessionId);
      // A Space switch meanwhile took the conversation out of view: nothing to stage.
      if (this.host.activeSpaceId() === "personal" && !this.host.switching()) this.host.stageDraft(sessionId, this.host.creationPrompt());
    } catch (error) {
      this.host.setError(error instanceof Error ? error.message : String(error));
    } finally {
      this.creating = false;
    }
  }
}
