// The state and actions of the model connections page. The engine is the
// only store: nothing here outlives the page, and a typed key or code lives
// only in its field until the request that carries it.

import { Store } from "../../../lib/store";
import type { EngineClient } from "../../engine";
import { EMPTY_CONNECTION, EMPTY_ENROLL, EMPTY_PRESET, type ConnectionDraft, type EnrollForm, type PresetDraft } from "./drafts";
import type { ModelEntry, OrganizationConnectionList, ProviderSettingsRecord } from "./providerRecords";
import type { FocusConnection, Selection } from "./selection";
import { redactSecret } from "./routeRules";
import { rebuildVision, type VisionState } from "./visionRules";

// The client the page calls; tests give a stand-in with the same methods.
export type ProviderClient = EngineClient;

export interface ProviderHost {
  readonly client: ProviderClient | null;
  readonly cwd?: string;
  runRouteMutation<T>(operation: () => Promise<T>): Promise<T>;
  onSaved(record: ProviderSettingsRecord): void;
  onOrganizationActivated(id: string): void;
}

// A text of the page's dictionary with its values, or the engine's own words.
export type PageMessage = { readonly key: string; readonly vars?: Readonly<Record<string, string>> } | { readonly text: string };

export interface ProviderPageState {
  readonly settings: ProviderSettingsRecord | null;
  readonly providersUnsupported: boolean;
  readonly phase: "loading" | "idle" | "testing" | "saving";
  readonly selection: Selection | null;
  readonly presetDraft: PresetDraft;
  readonly connectionDraft: ConnectionDraft;
  readonly idEdited: boolean;
  readonly apiKey: string;
  readonly liveModels: readonly string[];
  readonly liveEntries: readonly ModelEntry[];
  readonly verifiedRoutes: ReadonlySet<string>;
  readonly personalBusy: string;
  readonly removalCandidate: string | null;
  readonly success: PageMessage | null;
  readonly error: PageMessage | null;
  readonly organizations: OrganizationConnectionList | null;
  readonly organizationsUnsupported: boolean;
  readonly organizationBusy: string;
  readonly checkResults: Readonly<Record<string, boolean>>;
  readonly enrollForm: EnrollForm;
  readonly enrollCode: string;
  readonly enrollIdEdited: boolean;
  readonly vision: VisionState;
  readonly visionKey: string;
  readonly clearVisionKey: boolean;
  // Which vision call runs, if any.
  readonly visionBusy: "" | "test" | "save";
}

export const EMPTY_VISION: VisionState = { form: { enabled: false, source: "current", provider: "", model: "", baseURL: "" }, models: [], verified: false };

export const INITIAL_PAGE: ProviderPageState = {
  settings: null,
  providersUnsupported: false,
  phase: "loading",
  selection: null,
  presetDraft: EMPTY_PRESET,
  connectionDraft: EMPTY_CONNECTION,
  idEdited: false,
  apiKey: "",
  liveModels: [],
  liveEntries: [],
  verifiedRoutes: new Set(),
  personalBusy: "",
  removalCandidate: null,
  success: null,
  error: null,
  organizations: null,
  organizationsUnsupported: false,
  organizationBusy: "",
  checkResults: {},
  enrollForm: EMPTY_ENROLL,
  enrollCode: "",
  enrollIdEdited: false,
  vision: EMPTY_VISION,
  visionKey: "",
  clearVisionKey: false,
  visionBusy: "",
};

export const messageOf = (error: unknown): string => (error instanceof Error ? error.message : String(error));

/** The store under the page; the actions live in their own files and change it through `patch`. */
export class ProviderPageStore extends Store<ProviderPageState> {
  generation = 0;
  handledFocus: FocusConnection | null = null;
  handledVisionRequest = 0;
  handledEnrollmentRequest = 0;

  constructor(readonly host: () => ProviderHost) {
    super(INITIAL_PAGE);
  }

  get state(): ProviderPageState {
    return this.getSnapshot();
  }

  patch(change: Partial<ProviderPageState>): void {
    this.setSnapshot({ ...this.state, ...change });
  }

  /** Every action starts with both message lines empty. */
  begin(change: Partial<ProviderPageState>): void {
    this.patch({ success: null, error: null, ...change });
  }

  fail(error: unknown, secret = ""): void {
    this.patch({ error: { text: redactSecret(messageOf(error), secret) } });
  }

  /** The record the engine answered: the preset draft and the vision form follow it. */
  takeRecord(settings: ProviderSettingsRecord): void {
    this.patch({
      settings,
      presetDraft: { provider: settings.current.provider, model: settings.current.model, baseURL: settings.current.baseURL, reasoningEffort: settings.current.reasoningEffort },
      vision: rebuildVision(settings),
      visionKey: "",
      clearVisionKey: false,
    });
  }

  /** The organization list now names this id as active, with every enterprise connection inactive. */
  markActiveProfile(id: string): void {
    const list = this.state.organizations;
    if (!list) return;
    this.patch({ organizations: { ...list, activeId: id, connections: list.connections.map((connection) => ({ ...connection, active: false })) } });
  }

  supports(method: string): boolean {
    return this.host().client?.supports(method) ?? false;
  }

  get busy(): boolean {
    const { phase, personalBusy, organizationBusy } = this.state;
    return phase !== "idle" || personalBusy !== "" || organizationBusy !== "";
  }
}
