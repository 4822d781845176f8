// Hiring, editing, re-runtiming and dismissing colleagues against the
// engine, with the dialogs' saving flags and errors.

import { Store } from "../../../lib/store";
import { runtimeChangeRequest } from "../../../ui/profile/runtimes";
import type { AgentScope } from "../../engine/operations/agents";
import type { EngineParams } from "../../engine/operationHost";
import { readAgentCatalog, type AgentCatalog, type AgentEntry } from "./agentRecords";
import { AGENT_HANDLER_TEXTS, type AgentLocale } from "./agentTexts";
import type { HireRequest } from "./hiring";
import { readModelChoices, type ModelChoices } from "./modelChoices";
import type { TalentBlueprint } from "../talent/talentTypes";

const STALE_REVISION = -32005;
const ERROR_UNITS = 240;

export interface AgentClient {
  supports(method: string): boolean;
  supportsFeature(name: string): boolean;
  listAgents(scope?: AgentScope): Promise<unknown>;
  listModels(scope?: AgentScope): Promise<unknown>;
  createAgent(agent: EngineParams, scope?: AgentScope): Promise<unknown>;
  updateAgentProfile(change: EngineParams & { ref: string; expectedRevision: number }, scope?: AgentScope): Promise<unknown>;
  setAgentRuntime(change: EngineParams & { ref: string; expectedRevision: number }, scope?: AgentScope): Promise<unknown>;
  archiveAgent(change: EngineParams & { ref: string; expectedRevision: number }, scope?: AgentScope): Promise<unknown>;
}

export interface AgentHandlerHost {
  client(): AgentClient | null;
  locale(): AgentLocale;
  selectedConversation(): { readonly id: string; readonly cwd: string; readonly agentRef?: string } | null;
  engineCwd(): string;
  confirm(question: string): boolean;
}

export interface AgentHandlerState {
  readonly catalog: AgentCatalog | null;
  readonly editing: AgentEntry | null;
  readonly editorSaving: boolean;
  readonly editorError: string;
  readonly runtimeSaving: boolean;
  readonly hire: { readonly open: boolean; readonly saving: boolean; readonly error: string; readonly blueprint: TalentBlueprint | null };
  readonly marketOpen: boolean;
  // The agent whose conversations the sidebar shows.
  readonly detailRef: string | null;
  // The agent whose details drawer shows.
  readonly drawerRef: string | null;
  // The models the profile editor offers; null until they arrive.
  readonly editorModels: ModelChoices | null;
}

export const BLUEPRINT_PROVENANCE_FEATURE = "agent.blueprint-provenance.v1";

export interface ScheduleJob {
  readonly id: string;
  readonly ownerBotId?: string;
}

const message = (error: unknown): string => (error instanceof Error ? error.message : String(error)).slice(0, ERROR_UNITS);
const codeOf = (error: unknown): number | undefined => (error as { code?: number } | null)?.code;

export class AgentHandlers extends Store<AgentHandlerState> {
  private loadNumber = 0;
  private runtimeNumber = 0;

  constructor(private readonly host: AgentHandlerHost) {
    super({
      catalog: null,
      editing: null,
      editorSaving: false,
      editorError: "",
      runtimeSaving: false,
      hire: { open: false, saving: false, error: "", blueprint: null },
      marketOpen: false,
      detailRef: null,
      drawerRef: null,
      editorModels: null,
    });
  }

  private get state(): AgentHandlerState {
    return this.getSnapshot();
  }

  private update(change: Partial<AgentHandlerState>): void {
    this.setSnapshot({ ...this.state, ...change });
  }

  private texts() {
    return AGENT_HANDLER_TEXTS[this.host.locale()];
  }

  private storeCatalog(answer: unknown): void {
    const catalog = readAgentCatalog(answer);
    if (catalog) this.update({ catalog });
  }

  /** The conversation's scope when it belongs to `agent`, else the agent's home or the engine's folder. */
  private scopeFor(agent: AgentEntry, requireOwnConversation: boolean): AgentScope {
    const selected = this.host.selectedConversation();
    if (selected && (!requireOwnConversation || (selected.agentRef || "main") === agent.ref)) return { sessionId: selected.id };
    return { cwd: agent.home || selected?.cwd || this.host.engineCwd() };
  }

  async loadAgents(scope: AgentScope): Promise<void> {
    const client = this.host.client();
    if (!client) return;
    const number = ++this.loadNumber;
    const answer = await client.listAgents(scope);
    if (number === this.loadNumber && client === this.host.client()) this.storeCatalog(answer);
  }

  /** A catalog loaded elsewhere, as by a Space switch. */
  takeCatalog(answer: unknown): void {
    this.loadNumber += 1;
    this.update({ catalog: readAgentCatalog(answer), detailRef: null });
  }

  /** The market shows only while the engine can verify where a blueprint comes from. */
  marketSupported(): boolean {
    return this.host.client()?.supportsFeature(BLUEPRINT_PROVENANCE_FEATURE) ?? false;
  }

  openTalentMarket(): void {
    // A custom hire that asked for inspiration gives way to the market.
    this.update({ marketOpen: true, hire: { open: false, saving: false, error: "", blueprint: null } });
  }

  closeMarket(): void {
    this.update({ marketOpen: false, hire: { ...this.state.hire, blueprint: null } });
  }

  /** The market stays open underneath while the dialog shows the blueprint. */
  hireFromBlueprint(blueprint: TalentBlueprint): void {
    this.update({ hire: { open: true, saving: false, error: "", blueprint } });
  }

  openDetails(ref: string): void {
    this.update({ drawerRef: ref });
  }

  closeDetails(): void {
    this.update({ drawerRef: null });
  }

  openCustomHire(): void {
    this.update({ marketOpen: false, hire: { open: true, saving: false, error: "", blueprint: null } });
  }

  closeHire(): void {
    if (!this.state.hire.saving) this.update({ hire: { open: false, saving: false, error: "", blueprint: null } });
  }

  private hireError(error: string): void {
    this.update({ hire: { ...this.state.hire, saving: false, error } });
  }

  async hireAgent(request: HireRequest): Promise<void> {
    if (this.state.hire.saving) return;
    const client = this.host.client();
    const options = this.state.catalog?.runtimeOptions ?? [];
    if (request.runtimeId && !options.some((option) => option.id === request.runtimeId && option.available)) return this.hireError(this.texts().runtimeUnavailable);
    if (!client?.supports("agents.create")) return this.hireError(this.texts().hiringUnsupported);
    if (request.blueprint && !client.supportsFeature("agent.blueprint-provenance.v1")) return this.hireError(this.texts().provenanceUnsupported);
    this.update({ hire: { ...this.state.hire, saving: true, error: "" } });
    try {
      const cwd = this.host.selectedConversation()?.cwd || this.host.engineCwd();
      const answer = await client.createAgent({ ...request }, { cwd });
      this.storeCatalog(answer);
      const agent = (answer as { agent?: { ref?: unknown } } | null)?.agent;
      this.update({
        hire: { open: false, saving: false, error: "", blueprint: null },
        marketOpen: false,
        ...(typeof agent?.ref === "string" ? { detailRef: agent.ref } : {}),
      });
    } catch (error) {
      this.hireError(message(error));
    }
  }

  openEditor(agent: AgentEntry): void {
    this.update({ editing: agent, editorError: "" });
    void this.loadEditorModels(agent);
  }

  private async loadEditorModels(agent: AgentEntry): Promise<void> {
    const client = this.host.client();
    if (!client) return;
    try {
      const answer = await client.listModels(this.scopeFor(agent, false));
      if (this.state.editing?.ref === agent.ref) this.update({ editorModels: readModelChoices(answer) });
    } catch {
      // Without the list the editor offers the agent's own model and the Space default.
    }
  }

  closeEditor(): void {
    if (!this.state.editorSaving && !this.state.runtimeSaving) this.update({ editing: null, editorError: "" });
  }

  private async editorFailed(error: unknown, agent: AgentEntry): Promise<void> {
    this.update({ editorSaving: false, runtimeSaving: false, editorError: message(error) });
    if (codeOf(error) !== STALE_REVISION) return;
    const selected = this.host.selectedConversation();
    await this.loadAgents(selected ? { sessionId: selected.id } : { cwd: agent.home || this.host.engineCwd() }).catch(() => undefined);
  }

  async saveAgentProfile(profile: Record<string, unknown>, execution?: Record<string, unknown>): Promise<void> {
    const agent = this.state.editing;
    const client = this.host.client();
    if (!client || !agent || agent.revision === undefined || this.state.editorSaving) return;
    this.update({ editorSaving: true, editorError: "" });
    try {
      const answer = await client.updateAgentProfile(
        { ref: agent.ref, expectedRevision: agent.revision, profile, ...(execution ? { execution } : {}) },
        this.scopeFor(agent, false),
      );
      this.storeCatalog(answer);
      this.update({ editorSaving: false, editing: null });
    } catch (error) {
      await this.editorFailed(error, agent);
    }
  }

  supportsRuntimeChange(): boolean {
    return this.host.client()?.supports("agents.set-runtime") ?? false;
  }

  /** The editor's engine choice, as the request the engine expects. */
  saveRuntimeChoice(runtimeId: string): Promise<void> {
    const agent = this.state.editing;
    const request = agent ? runtimeChangeRequest(agent, runtimeId, this.state.catalog?.runtimeOptions ?? []) : null;
    return this.saveAgentRuntime(request ? { ...request } : null);
  }

  /** `request` comes from the profile editor's request builder; null means nothing changed. */
  async saveAgentRuntime(request: (EngineParams & { ref: string; expectedRevision: number }) | null): Promise<void> {
    const agent = this.state.editing;
    const client = this.host.client();
    if (!client?.supports("agents.set-runtime") || !agent || !request || this.state.editorSaving || this.state.runtimeSaving) return;
    const number = ++this.runtimeNumber;
    this.update({ runtimeSaving: true, editorError: "" });
    try {
      const answer = await client.setAgentRuntime(request, this.scopeFor(agent, false));
      const current = number === this.runtimeNumber && client === this.host.client() && this.state.editing?.ref === agent.ref;
      if (current) this.storeCatalog(answer);
      // The editor goes on with the record at its new revisions.
      const fresh = current ? this.state.catalog?.agents.find((entry) => entry.ref === agent.ref) : undefined;
      this.update({ runtimeSaving: false, ...(fresh ? { editing: fresh } : {}) });
    } catch (error) {
      await this.editorFailed(error, agent);
    }
  }

  async dismissAgent(): Promise<void> {
    const agent = this.state.editing;
    const client = this.host.client();
    if (!client || !agent || agent.revision === undefined || this.state.editorSaving) return;
    if (!agent.allowedActions?.includes("archive")) return;
    const name = agent.identity?.displayName?.trim() || agent.name;
    if (!this.host.confirm(this.texts().dismissQuestion(name))) return;
    this.update({ editorSaving: true, editorError: "" });
    try {
      const answer = await client.archiveAgent({ ref: agent.ref, expectedRevision: agent.revision }, this.scopeFor(agent, true));
      this.storeCatalog(answer);
      this.update({ editorSaving: false, editing: null, ...(this.state.detailRef === agent.ref ? { detailRef: null } : {}) });
    } catch (error) {
      this.update({ editorSaving: false, editorError: message(error) });
    }
  }

  /** A schedule action of the colleague panel may go ahead; otherwise the reason it may not. */
  scheduleRefusal(job: ScheduleJob, agent: AgentEntry): string | null {
    if (!this.host.client()) return this.texts().notConnected;
    if (job.ownerBotId !== agent.ref) return this.texts().scheduleOwnerChanged;
    return null;
  }

  showAgentConversations(ref: string | null): void {
    this.update({ detailRef: ref });
  }
}
