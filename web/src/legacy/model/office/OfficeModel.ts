// The office's work object: the deliverables of the personal Space and the
// one deliverable open in a workbench, with the handlers that import, open,
// check, export and save it. Each handler takes a new generation and writes
// only while it is still the newest, so a slow answer never lands on an
// object the person has since left.

import { Store } from "../../../lib/store";
import type { JsonObject } from "../../../lib/json";
import type { OpenDialogOptions, SaveDialogOptions } from "../../../native/plugins";
import { exportAllowed, FORMAT_TITLE_KEYS, reusesReport, type PresentationFormat } from "./exportDecision";
import { ALL_IMPORT_EXTENSIONS, exportFileName, FILTER_NAME_KEYS, IMPORT_EXTENSIONS, importRoute } from "./officeFiles";
import { readArtifactList, readDetails, readReceipt, readReport, readRevisions, type ArtifactDetails, type ArtifactKind, type ArtifactList, type ExportReceipt, type RevisionEntry, type ValidationReport } from "./officeRecords";
import { loadPresentationPreview, presentationErrorKey, type PreviewClient } from "./previewLoad";
import type { SurfaceTab } from "../dock/surfaceTabs";
import { workbenchTargetDecision, type ConversationPlace, type TargetInputs } from "./workbenchTarget";

export type WorkStatus = "" | "import" | "open" | "verify" | "export" | "save";
export type PresentationTemplate = "pitch" | "report" | "technical" | "visual";

export interface WorkObject {
  // The conversation whose dock holds the object; null for the office.
  readonly place: ConversationPlace | null;
  readonly details: ArtifactDetails;
  readonly presentation: boolean;
  readonly previewHtml: string | null;
  readonly revisions: readonly RevisionEntry[];
  readonly report: ValidationReport | null;
  readonly receipt: ExportReceipt | null;
}

export interface OfficeState {
  readonly artifacts: ArtifactList | "old-server" | null;
  readonly work: WorkObject | null;
  readonly workStatus: WorkStatus;
  readonly creating: boolean;
  // The open presentation has edits not saved as a version.
  readonly dirty: boolean;
}

export interface OfficeClient extends PreviewClient {
  supports(method: string): boolean;
  listArtifacts(): Promise<unknown>;
  importArtifact(sourcePath: string, kind?: string): Promise<unknown>;
  getArtifact(artifactId: string): Promise<unknown>;
  listArtifactRevisions(artifactId: string): Promise<unknown>;
  validateArtifact(artifactId: string, revisionId: string): Promise<unknown>;
  exportArtifact(request: { artifactId: string; revisionId: string; validationReportId: string; destinationPath: string }): Promise<unknown>;
  importPresentation(sourcePath: string, kind?: string): Promise<unknown>;
  updatePresentation(artifactId: string, baseRevisionId: string, project: unknown): Promise<unknown>;
  validatePresentation(artifactId: string, revisionId: string): Promise<unknown>;
  exportPresentation(request: { artifactId: string; revisionId: string; validationReportId: string; destinationPath: string }, format: string): Promise<unknown>;
  renderPresentation(project: unknown): Promise<unknown>;
}

/** What the office needs of the window around it. */
export interface OfficeHost {
  isPersonal(): boolean;
  text(key: string): string;
  // Shows a dictionary key's text; "" clears.
  showError(key: string): void;
  openFile(options: OpenDialogOptions): Promise<string | string[] | null>;
  saveFile(options: SaveDialogOptions): Promise<string | null>;
  readImage(path: string): Promise<string>;
  // Leaves any conversation and shows the object in the office zone's dock (or the named browser tab).
  showOffice(browserTabId?: string): void;
  // The selected conversation, as the workbench target reads it.
  selectedConversation(): TargetInputs["selected"];
  // Whether the conversation is still the one shown in its zone.
  isPlaceShown(place: ConversationPlace): boolean;
  // Tells the conversation which revision its tab loaded: the one it named, or a newer one.
  noticeTabLoaded(place: ConversationPlace, newer: boolean): void;
  // Shows the object in the conversation's dock: its own tab, or the named browser tab beside it.
  showInConversation(place: ConversationPlace, browserTabId?: string): void;
  // Opens the assistant conversation when it can hold deliverables.
  openAssistantConversation(): Promise<ConversationPlace | null>;
  startPresentationConversation(prompt: string): Promise<void>;
  // Asks whether unsaved presentation changes may be thrown away.
  confirmDiscard(): boolean;
}

export class OfficeFailure extends Error {
  constructor(readonly key: string) {
    super(key);
  }
}

const TEMPLATE_INSTRUCTION_KEYS: Readonly<Record<PresentationTemplate, string>> = {
  pitch: "presentationTemplatePitchInstruction",
  report: "presentationTemplateReportInstruction",
  technical: "presentationTemplateTechnicalInstruction",
  visual: "presentationTemplateVisualInstruction",
};
const IMAGE_EXTENSIONS = ["png", "jpg", "jpeg", "webp", "gif"];

const single = (choice: string | string[] | null): string | null => (Array.isArray(choice) ? (choice[0] ?? null) : choice);

export class OfficeModel extends Store<OfficeState> {
  private client: OfficeClient | null = null;
  private generation = 0;

  constructor(private readonly host: OfficeHost) {
    super({ artifacts: null, work: null, workStatus: "", creating: false, dirty: false });
  }

  private get state(): OfficeState {
    return this.getSnapshot();
  }

  private update(change: Partial<OfficeState>): void {
    this.setSnapshot({ ...this.state, ...change });
  }

  private serves(...methods: string[]): boolean {
    return this.client !== null && methods.every((method) => this.client!.supports(method));
  }

  private begin(status: WorkStatus): number {
    this.generation += 1;
    this.update({ workStatus: status });
    return this.generation;
  }

  private finish(generation: number): void {
    if (generation === this.generation) this.update({ workStatus: "" });
  }

  attach(client: OfficeClient): void {
    this.client = client;
    this.clearWorkObject();
    this.update({ artifacts: null });
    void this.reloadList();
  }

  detach(): void {
    this.client = null;
    this.clearWorkObject();
  }

  async reloadList(): Promise<void> {
    const client = this.client;
    if (!client) return;
    try {
      const answer = await client.listArtifacts();
      if (client === this.client) this.update({ artifacts: answer === null ? "old-server" : readArtifactList(answer) });
    } catch {
      // The list stays as it was; the next action reloads it.
    }
  }

  clearWorkObject(): void {
    this.generation += 1;
    this.update({ work: null, workStatus: "", dirty: false });
  }

  /** Whether the person may leave the open presentation: unsaved changes ask first, and a yes drops them. */
  confirmLeave(): boolean {
    if (!this.state.dirty) return true;
    if (!this.host.confirmDiscard()) return false;
    this.update({ dirty: false });
    return true;
  }

  setDirty(dirty: boolean): void {
    if (this.state.dirty !== dirty) this.update({ dirty });
  }

  // Details, revisions, the list and for a deck its exact preview, read together.
  private async readWorkObject(client: OfficeClient, artifactId: string, presentation: boolean, place: ConversationPlace | null, revisionId?: string): Promise<WorkObject> {
    const [revisions, list, loaded] = await Promise.all([
      client.listArtifactRevisions(artifactId),
      client.listArtifacts(),
      presentation ? loadPresentationPreview(client, artifactId, revisionId) : null,
    ]);
    const details = loaded ? loaded.details : readDetails(await client.getArtifact(artifactId));
    if (list !== null) this.update({ artifacts: readArtifactList(list) });
    return { place, details, presentation, previewHtml: loaded?.preview.html ?? null, revisions: readRevisions(revisions), report: null, receipt: null };
  }

  /** The conversation a deliverable opens beside, or null (with the reason shown when it is the Space). */
  async workbenchTarget(): Promise<ConversationPlace | null> {
    const decision = workbenchTargetDecision({ personal: this.host.isPersonal(), selected: this.host.selectedConversation() });
    if ("refuse" in decision) {
      this.host.showError(decision.refuse);
      return null;
    }
    return "use" in decision ? decision.use : this.host.openAssistantConversation();
  }

  // Shows the object where it was asked for, unless the person has since left that place.
  private show(generation: number, work: WorkObject, browserTabId?: string): boolean {
    if (generation !== this.generation || (work.place && !this.host.isPlaceShown(work.place))) return false;
    this.update({ work, dirty: false });
    if (work.place) this.host.showInConversation(work.place, browserTabId);
    else this.host.showOffice(browserTabId);
    return true;
  }

  async importDeliverable(kind?: ArtifactKind, target?: "workbench" | ConversationPlace): Promise<void> {
    const client = this.client;
    if (!client) return;
    if (!this.serves("artifact.import") && !this.serves("presentation.import")) {
      this.update({ artifacts: "old-server" });
      return this.host.showError("artifactNeedsUpdate");
    }
    if (!this.host.isPersonal()) return this.host.showError("inboxDeliverablesPersonalError");
    const path = single(
      await this.host.openFile({
        title: this.host.text("importFile"),
        multiple: false,
        filters: [{ name: this.host.text(FILTER_NAME_KEYS[kind ?? "all"]), extensions: kind ? IMPORT_EXTENSIONS[kind] : ALL_IMPORT_EXTENSIONS }],
      }),
    );
    if (!path) return;
    const place = target === "workbench" ? await this.workbenchTarget() : (target ?? null);
    if (target && !place) return;
    const generation = this.begin("import");
    this.host.showError("");
    const presentation = importRoute(path, kind) === "presentation";
    try {
      if (presentation && !this.serves("presentation.import")) throw new OfficeFailure("artifactNeedsUpdate");
      const created = (await (presentation ? client.importPresentation(path, kind) : client.importArtifact(path, kind))) as { artifact?: { artifactId?: unknown } };
      const artifactId = typeof created?.artifact?.artifactId === "string" ? created.artifact.artifactId : "";
      this.show(generation, await this.readWorkObject(client, artifactId, presentation, place));
    } catch (error) {
      if (generation === this.generation) this.host.showError(error instanceof OfficeFailure ? error.key : presentation ? presentationErrorKey(error) : "artifactImportFailed");
    } finally {
      this.finish(generation);
    }
  }

  openDeliverable(artifactId: string, place: ConversationPlace | null = null): Promise<void> {
    return this.load(artifactId, place);
  }

  /** Loads the exact revision a dock tab names; a deck that moved on meanwhile opens at its latest. */
  loadTabObject(tab: SurfaceTab): Promise<void> {
    const { place, sessionId, cwd, artifactId, revisionId } = tab.owner;
    if (!artifactId) return Promise.resolve();
    const conversation = place !== "office" && sessionId ? { place, sessionId, cwd: cwd ?? "" } : null;
    return this.load(artifactId, conversation, revisionId, tab.type === "presentation-browser" ? tab.id : undefined, true);
  }

  private async load(artifactId: string, place: ConversationPlace | null, revisionId?: string, browserTabId?: string, forTab = false): Promise<void> {
    const client = this.client;
    if (!client) return;
    if (!this.host.isPersonal()) return this.host.showError("inboxDeliverablesPersonalError");
    const generation = this.begin("open");
    let presentation = false;
    try {
      const details = readDetails(await client.getArtifact(artifactId));
      presentation = details.kind === "presentation" && details.extension === ".kpres";
      if (presentation && !this.serves("presentation.get", "presentation.preview")) throw new OfficeFailure("artifactNeedsUpdate");
      const work = await this.readWorkObject(client, artifactId, presentation, place, revisionId);
      if (this.show(generation, work, browserTabId) && forTab && place) this.host.noticeTabLoaded(place, revisionId !== undefined && work.details.revisionId !== revisionId);
    } catch (error) {
      if (generation === this.generation) this.host.showError(error instanceof OfficeFailure ? error.key : presentation ? presentationErrorKey(error) : "artifactOpenFailed");
    } finally {
      this.finish(generation);
    }
  }

  private async validate(client: OfficeClient, work: WorkObject): Promise<ValidationReport | null> {
    const { artifactId, revisionId } = work.details;
    return readReport(await (work.presentation ? client.validatePresentation(artifactId, revisionId) : client.validateArtifact(artifactId, revisionId)));
  }

  async verifyDeliverable(): Promise<void> {
    const client = this.client;
    const work = this.state.work;
    if (!client || !work) return;
    if (!this.serves(work.presentation ? "presentation.validate" : "artifact.validate")) return this.host.showError("artifactNeedsUpdate");
    const generation = this.begin("verify");
    try {
      const report = await this.validate(client, work);
      if (generation === this.generation && this.state.work) this.update({ work: { ...this.state.work, report } });
    } catch (error) {
      if (generation === this.generation) this.host.showError(work.presentation ? presentationErrorKey(error, "presentationVerifyFailed") : "artifactOpenFailed");
    } finally {
      this.finish(generation);
    }
  }

  async exportDeliverable(format?: PresentationFormat): Promise<void> {
    const client = this.client;
    const work = this.state.work;
    if (!client || !work) return;
    const family = work.presentation ? "presentation" : "artifact";
    if (!this.serves(`${family}.validate`, `${family}.export`)) return this.host.showError("artifactNeedsUpdate");
    const generation = this.begin("export");
    const chosen: PresentationFormat | null = work.presentation ? (format ?? "pptx") : null;
    try {
      const report = reusesReport(work.report, work.details) ? work.report : await this.validate(client, work);
      if (generation !== this.generation) return;
      if (this.state.work) this.update({ work: { ...this.state.work, report } });
      // The report shown in the workbench says why nothing was written.
      if (!report || !exportAllowed(report.status, chosen)) return;
      const extension = chosen ?? work.details.extension.replace(/^\./, "");
      const title = chosen ? this.host.text(FORMAT_TITLE_KEYS[chosen]) : this.host.text("artifactExport");
      const filterName = chosen ? title : `${extension.toUpperCase()} · ${this.host.text("artifactRoundtrip")}`;
      const destinationPath = await this.host.saveFile({ title, defaultPath: `${exportFileName(work.details.title)}.${extension}`, filters: [{ name: filterName, extensions: [extension] }] });
      if (!destinationPath || generation !== this.generation) return;
      const request = { artifactId: work.details.artifactId, revisionId: work.details.revisionId, validationReportId: report.reportId, destinationPath };
      const receipt = readReceipt(await (chosen ? client.exportPresentation(request, chosen) : client.exportArtifact(request)));
      if (generation === this.generation && this.state.work) this.update({ work: { ...this.state.work, receipt } });
    } catch (error) {
      if (generation === this.generation) this.host.showError(work.presentation ? presentationErrorKey(error, "presentationExportFailed") : "artifactOpenFailed");
    } finally {
      this.finish(generation);
    }
  }

  async savePresentation(project: JsonObject): Promise<boolean> {
    const client = this.client;
    const work = this.state.work;
    if (!client || !work) return false;
    if (!this.serves("presentation.update", "presentation.preview")) {
      this.host.showError("artifactNeedsUpdate");
      return false;
    }
    const generation = this.begin("save");
    try {
      const saved = (await client.updatePresentation(work.details.artifactId, work.details.revisionId, project)) as { currentRevision?: { revisionId?: unknown } };
      const revisionId = typeof saved?.currentRevision?.revisionId === "string" ? saved.currentRevision.revisionId : undefined;
      const next = await this.readWorkObject(client, work.details.artifactId, true, work.place, revisionId);
      if (generation !== this.generation) return false;
      this.update({ work: next, dirty: false });
      if (next.place) this.host.showInConversation(next.place);
      return true;
    } catch (error) {
      if (generation === this.generation) this.host.showError(presentationErrorKey(error, "presentationSaveFailed"));
      return false;
    } finally {
      this.finish(generation);
    }
  }

  async renderPresentationDraft(project: JsonObject): Promise<string> {
    const client = this.client;
    if (!client || !this.serves("presentation.render")) throw new OfficeFailure("artifactNeedsUpdate");
    const answer = (await client.renderPresentation(project)) as { html?: unknown };
    return typeof answer?.html === "string" ? answer.html : "";
  }

  async choosePresentationImage(): Promise<string | null> {
    const path = single(await this.host.openFile({ title: this.host.text("presentationChooseImage"), multiple: false, filters: [{ name: this.host.text("presentationChooseImage"), extensions: IMAGE_EXTENSIONS }] }));
    if (!path) return null;
    try {
      return await this.host.readImage(path);
    } catch {
      this.host.showError("presentationImageFailed");
      return null;
    }
  }

  async createPresentation(template?: PresentationTemplate): Promise<void> {
    if (this.state.creating) return;
    const prompt = this.host.text("presentationWorkbenchPrompt");
    this.update({ creating: true });
    try {
      await this.host.startPresentationConversation(template ? `${prompt}\n\n${this.host.text(TEMPLATE_INSTRUCTION_KEYS[template])}` : prompt);
    } finally {
      this.update({ creating: false });
    }
  }
}
