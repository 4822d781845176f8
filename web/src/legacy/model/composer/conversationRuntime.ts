// The selected conversation's runtime as the menu beside the composer shows
// and changes it: its model catalogue, staged model and thinking choices,
// permission mode, the saved connections it may be copied onto, and the
// menu's own open state.

import { Store } from "../../../lib/store";
import type { CompanySpacePolicy } from "./copyRules";
import type { ComposerDrafts } from "./drafts";
import { readModelCatalogue, type ModelCatalogue } from "./modelCatalogue";
import { readOrganizationRoutes, readProviderConnections, readProviderPins, type ProviderPins } from "./routeRecords";
import { newChatDefault, routeLabel, type OrganizationRoute, type ProviderConnection, type RouteContext } from "./routeLabels";
import { RuntimeActions, type ApprovalMode, type CopiedConversation, type RuntimeClient, type SelectedConversation } from "./runtimeActions";
import type { StagedChoice } from "./runtimeChoice";
import { runtimeMenuView, type RuntimeMenuView } from "./runtimeMenu";
import { runtimeText, type Locale } from "./runtimeTexts";
import { StagedModels, type ApplyResult, type ModelSwitchClient } from "./stagedModels";

export interface RuntimeEngine extends RuntimeClient, ModelSwitchClient {
  listModels(scope: { sessionId?: string; cwd?: string }): Promise<unknown>;
  listOrganizationConnections(cwd?: string): Promise<unknown>;
  supports(method: string): boolean;
  supportsFeature(name: string): boolean;
}

export interface RuntimeConversation extends SelectedConversation {
  readonly model: string;
  readonly source: string;
  readonly profileId: string;
}

export interface ConversationRuntimeHost {
  client(): RuntimeEngine | null;
  locale(): Locale;
  selected(): RuntimeConversation | null;
  activeSpaceId(): string;
  defaultApproval(): string;
  busy(sessionId: string): boolean;
  readOnly(sessionId: string): boolean;
  hasNativeImages(sessionId: string): boolean;
  companyPolicy(spaceId: string): CompanySpacePolicy | null;
  readonly drafts: ComposerDrafts;
  notice(sessionId: string, text: string): void;
  setError(text: string): void;
  confirm(question: string): boolean;
  mayLeave(): Promise<boolean>;
  // Opens the copy with the history it carried, selected; rejects when the list refresh fails.
  adopt(copy: CopiedConversation): Promise<void>;
  markSpaceLapsed(spaceId: string): void;
  // Settings on the model connections page, focused on one connection; false when it did not open.
  openProviderSettings(profileId: string | null): boolean;
}

export interface RuntimeMenuState {
  readonly open: boolean;
  readonly connectionMode: boolean;
  readonly search: string;
}

export interface ConversationRuntimeState {
  readonly catalogues: ReadonlyMap<string, ModelCatalogue>;
  readonly models: ReadonlyMap<string, { readonly model: string; readonly effort: string }>;
  readonly approvals: ReadonlyMap<string, string>;
  readonly staged: ReadonlyMap<string, StagedChoice>;
  readonly menu: RuntimeMenuState;
  readonly forking: boolean;
  readonly providers: readonly ProviderConnection[];
  readonly organizations: readonly OrganizationRoute[];
  readonly pins: ProviderPins;
}

const CLOSED_MENU: RuntimeMenuState = { open: false, connectionMode: false, search: "" };
const FEATURES = ["sessions.cross-profile-fork.v1", "sessions.space-route.v1"];

const withEntry = <V>(map: ReadonlyMap<string, V>, key: string, value: V | null): Map<string, V> => {
  const next = new Map(map);
  if (value === null) next.delete(key);
  else next.set(key, value);
  return next;
};

export class ConversationRuntime extends Store<ConversationRuntimeState> {
  readonly staging: StagedModels;
  readonly actions: RuntimeActions;
  private readonly catalogueRequests = new Map<string, number>();
  private routeRequest = 0;

  constructor(private readonly host: ConversationRuntimeHost) {
    super({
      catalogues: new Map(),
      models: new Map(),
      approvals: new Map(),
      staged: new Map(),
      menu: CLOSED_MENU,
      forking: false,
      providers: [],
      organizations: [],
      pins: { switchLocked: false, environmentOverride: false },
    });
    this.staging = new StagedModels({
      client: () => host.client(),
      locale: () => host.locale(),
      isSelected: (sessionId) => host.selected()?.id === sessionId,
      applied: (sessionId, model, effort) => this.patch({ models: withEntry(this.getSnapshot().models, sessionId, { model, effort }) }),
      reloadCatalogue: (sessionId) => void this.loadCatalogue(sessionId),
      notice: (sessionId, text) => host.notice(sessionId, text),
      changed: (sessionId) => this.patch({ staged: withEntry(this.getSnapshot().staged, sessionId, this.staging.staged(sessionId)) }),
    });
    this.actions = new RuntimeActions({
      client: () => host.client(),
      locale: () => host.locale(),
      features: () => {
        const client = host.client();
        return new Set(FEATURES.filter((name) => client?.supportsFeature(name)));
      },
      supports: (method) => host.client()?.supports(method) ?? false,
      selected: () => host.selected(),
      busy: (sessionId) => host.busy(sessionId),
      hasNativeImages: (sessionId) => host.hasNativeImages(sessionId),
      draftHasContent: (sessionId) => host.drafts.hasContent(sessionId),
      company: (spaceId) => host.companyPolicy(spaceId),
      providerPins: () => this.getSnapshot().pins,
      setError: (text) => host.setError(text),
      notice: (sessionId, text) => host.notice(sessionId, text),
      confirm: (question) => host.confirm(question),
      mayLeave: () => host.mayLeave(),
      closeMenu: () => this.closeMenu(),
      setForking: (forking) => this.patch({ forking }),
      approvalApplied: (sessionId, approval) => this.patch({ approvals: withEntry(this.getSnapshot().approvals, sessionId, approval) }),
      takeOrganizations: (answer) => this.patch({ organizations: readOrganizationRoutes(answer) }),
      takeProviderSettings: (answer) => this.patch({ providers: readProviderConnections(answer), pins: readProviderPins(answer) }),
      deactivateOrganizations: () => this.patch({ organizations: this.getSnapshot().organizations.map((entry) => ({ ...entry, active: false })) }),
      markSpaceLapsed: (spaceId) => host.markSpaceLapsed(spaceId),
      adopt: async (from, copy) => {
        host.drafts.move(from.id, copy.sessionId);
        await host.adopt(copy);
        await Promise.all([this.loadCatalogue(copy.sessionId), this.loadRoutes(copy.cwd)]);
      },
    });
  }

  /** The catalogue of one conversation; an answer overtaken by a newer request is dropped. */
  async loadCatalogue(sessionId: string): Promise<void> {
    const client = this.host.client();
    if (!client) return;
    const request = (this.catalogueRequests.get(sessionId) ?? 0) + 1;
    this.catalogueRequests.set(sessionId, request);
    try {
      const catalogue = readModelCatalogue(await client.listModels({ sessionId }));
      if (this.catalogueRequests.get(sessionId) !== request || !catalogue) return;
      const state = this.getSnapshot();
      this.patch({
        catalogues: withEntry(state.catalogues, sessionId, catalogue),
        models: withEntry(state.models, sessionId, { model: catalogue.current, effort: catalogue.effort }),
      });
    } catch {
      // Without a catalogue the menu lists what is in force and image capability reads as unknown.
    }
  }

  async loadRoutes(cwd: string): Promise<void> {
    const client = this.host.client();
    if (!client) return;
    const request = ++this.routeRequest;
    const [providers, organizations] = await Promise.allSettled([client.listProviderSettings(cwd), client.listOrganizationConnections(cwd)]);
    if (request !== this.routeRequest) return;
    if (providers.status === "fulfilled") this.patch({ providers: readProviderConnections(providers.value), pins: readProviderPins(providers.value) });
    if (organizations.status === "fulfilled") this.patch({ organizations: readOrganizationRoutes(organizations.value) });
  }

  private current(sessionId: string, fallbackModel: string): { model: string; effort: string } {
    return this.getSnapshot().models.get(sessionId) ?? { model: fallbackModel, effort: "" };
  }

  async choose(model?: string, effort?: string): Promise<void> {
    const selected = this.host.selected();
    if (!selected || !this.host.client()) return;
    const inForce = this.current(selected.id, selected.model);
    this.closeMenu();
    const outcome = await this.staging.choose(
      selected.id,
      {
        ...(model !== undefined ? { model } : {}),
        ...(effort !== undefined ? { effort } : {}),
        sessionModel: inForce.model,
        effortInForce: inForce.effort,
        hasNativeImages: this.host.hasNativeImages(selected.id),
        catalogue: this.getSnapshot().catalogues.get(selected.id) ?? null,
      },
      this.host.busy(selected.id),
    );
    if (outcome === "refused") this.host.setError(runtimeText(this.host.locale(), "nativeImages"));
  }

  /** When a turn ends, the staged choice goes to the engine. */
  applyStaged(sessionId: string): Promise<ApplyResult> {
    return this.staging.apply(sessionId);
  }

  setPermissionMode(approval: ApprovalMode): Promise<void> {
    return this.actions.setPermissionMode(approval);
  }

  openMenu(): void {
    this.patch({ menu: { open: true, connectionMode: false, search: "" } });
    const selected = this.host.selected();
    if (selected) void Promise.all([this.loadCatalogue(selected.id), this.loadRoutes(selected.cwd)]);
  }

  openConnectionChooser(): void {
    this.patch({ menu: { open: true, connectionMode: true, search: "" } });
    const selected = this.host.selected();
    if (selected) void this.loadRoutes(selected.cwd);
  }

  setSearch(search: string): void {
    this.patch({ menu: { ...this.getSnapshot().menu, search } });
  }

  closeMenu(): void {
    this.patch({ menu: CLOSED_MENU });
  }

  manageConnection(profileId: string | null = null): void {
    if (this.host.openProviderSettings(profileId)) this.closeMenu();
  }

  /** The model the catalogue no longer authorizes; sending waits while it holds. */
  revokedModel(sessionId: string): { model: string; recommended: string } | null {
    const state = this.getSnapshot();
    const catalogue = state.catalogues.get(sessionId);
    if (!catalogue || catalogue.currentAvailable || state.staged.has(sessionId)) return null;
    return { model: catalogue.current, recommended: catalogue.recommendedModel };
  }

  /** What the warning of a turn that failed on its connection names: the route and a way out. */
  connectionFailure(kind: "authentication" | "quota" | null): { quota: boolean; routeLabel: string; defaultLabel: string | null } | null {
    const selected = this.host.selected();
    if (!kind || !selected) return null;
    const context = this.routeContext(selected);
    return { quota: kind === "quota", routeLabel: routeLabel(this.host.locale(), context), defaultLabel: newChatDefault(context)?.connection.label ?? null };
  }

  routeContext(selected: RuntimeConversation): RouteContext {
    const state = this.getSnapshot();
    return {
      catalogueProfileId: state.catalogues.get(selected.id)?.profileId ?? "",
      sessionProfileId: selected.profileId,
      sessionSpaceId: selected.spaceId,
      activeSpaceId: this.host.activeSpaceId(),
      providers: state.providers,
      organizations: state.organizations,
    };
  }

  menuView(): RuntimeMenuView | null {
    const selected = this.host.selected();
    if (!selected) return null;
    const state = this.getSnapshot();
    const inForce = this.current(selected.id, selected.model);
    return runtimeMenuView({
      locale: this.host.locale(),
      connectionMode: state.menu.connectionMode,
      search: state.menu.search,
      sessionModel: inForce.model,
      sessionApproval: state.approvals.get(selected.id) ?? "",
      defaultApproval: this.host.defaultApproval(),
      sessionSource: selected.source,
      readOnly: this.host.readOnly(selected.id),
      busy: this.host.busy(selected.id),
      staged: state.staged.get(selected.id) ?? null,
      catalogue: state.catalogues.get(selected.id) ?? null,
      effortInForce: inForce.effort,
      hasNativeImages: this.host.hasNativeImages(selected.id),
      supportsApproval: this.host.client()?.supports("session.set-approval") ?? false,
      route: this.routeContext(selected),
      companyAllowsPersonal: this.host.companyPolicy(selected.spaceId)?.personalModelConnections === "allowed",
      forking: state.forking,
    });
  }

  private patch(change: Partial<ConversationRuntimeState>): void {
    this.setSnapshot({ ...this.getSnapshot(), ...change });
  }
}
