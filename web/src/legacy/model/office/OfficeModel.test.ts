import { describe, expect, it, vi } from "vitest";
import { EngineRequestError } from "../../engine/errors";
import { OfficeModel, type OfficeClient, type OfficeHost } from "./OfficeModel";
import { PRESENTATION_MEDIA_TYPE } from "./officeRecords";

const deckDetails = (revisionId: string, sha256 = `sha-${revisionId}`) => ({ artifact: { artifactId: "deck", title: "Q1: plan?", kind: "presentation" }, currentRevision: { revisionId }, content: { extension: ".kpres", sha256 }, project: { slides: [] } });

function setup(report = "pass") {
  const calls: string[] = [];
  let revision = "r1";
  const client: OfficeClient = {
    supports: () => true,
    listArtifacts: async () => ({ artifacts: [{ artifactId: "deck", title: "Q1: plan?", kind: "presentation", extension: ".kpres", mediaType: PRESENTATION_MEDIA_TYPE, currentRevisionId: revision }] }),
    importArtifact: async (path) => (calls.push(`artifact.import ${path}`), { artifact: { artifactId: "doc" } }),
    getArtifact: async (id) => (id === "deck" ? deckDetails(revision) : { artifact: { artifactId: "doc", title: "Notes", kind: "document" }, currentRevision: { revisionId: "d1" }, content: { extension: ".md", sha256: "x" } }),
    listArtifactRevisions: async () => ({ revisions: [{ revisionId: revision }] }),
    validateArtifact: async () => ({ report: { reportId: "rep-doc", revisionId: "d1", snapshotDigest: "x", status: report } }),
    exportArtifact: async (request) => (calls.push(`artifact.export ${request.destinationPath}`), { receipt: { receiptId: "rc", revisionId: "d1" } }),
    importPresentation: async (path) => (calls.push(`presentation.import ${path}`), { artifact: { artifactId: "deck" } }),
    updatePresentation: async (_id, base) => {
      calls.push(`update ${base}`);
      if (base !== revision) throw new EngineRequestError("stale", -32005);
      revision = "r2";
      return { currentRevision: { revisionId: "r2" } };
    },
    validatePresentation: async (_id, revisionId) => (calls.push(`validate ${revisionId}`), { report: { reportId: `rep-${revisionId}`, revisionId, snapshotDigest: `sha-${revisionId}`, status: report } }),
    exportPresentation: async (request, format) => (calls.push(`export ${format} ${request.validationReportId} ${request.destinationPath}`), { receipt: { receiptId: "rc1", revisionId: request.revisionId, format } }),
    renderPresentation: async () => ({ html: "<p>draft</p>" }),
    getPresentation: async (_id, revisionId) => deckDetails(revisionId ?? revision),
    getPresentationPreview: async (_id, revisionId) => ({ revisionId, html: `<p>${revisionId}</p>` }),
  };
  const errors: string[] = [];
  const saves: Array<{ title?: string; defaultPath?: string }> = [];
  const host: OfficeHost = {
    isPersonal: () => true,
    text: (key) => `{${key}}`,
    showError: (key) => void (key && errors.push(key)),
    openFile: vi.fn(async () => "/in/deck.md"),
    saveFile: async (options) => (saves.push(options), `/out/${options.defaultPath}`),
    readImage: async () => "data:image/png;base64,AA==",
    showOffice: vi.fn(),
    startPresentationConversation: vi.fn(async () => undefined),
    confirmDiscard: vi.fn(() => false),
    selectedConversation: () => null,
    isPlaceShown: vi.fn(() => true),
    showInConversation: vi.fn(),
    noticeTabLoaded: vi.fn(),
    openAssistantConversation: vi.fn(async () => null),
  };
  const model = new OfficeModel(host);
  model.attach(client);
  return { model, client, host, calls, errors, saves, bump: () => (revision = "r9") };
}

describe("the office model", () => {
  it("imports a Markdown deck through the presentation import only when asked for a presentation", async () => {
    const { model, calls, host } = setup();
    await model.importDeliverable("presentation");
    await model.importDeliverable();
    expect(calls).toEqual(["presentation.import /in/deck.md", "artifact.import /in/deck.md"]);
    expect(host.openFile).toHaveBeenCalledWith(expect.objectContaining({ title: "{importFile}", filters: [{ name: "{artifactTypePresentation}", extensions: ["kpres", "json", "md", "markdown", "pptx", "ppt", "odp"] }] }));
    expect(host.showOffice).toHaveBeenCalledTimes(2);
  });

  it("imports into the conversation the workbench targets, unless the person left it meanwhile", async () => {
    const { model, host, calls } = setup();
    const place = { place: "chat" as const, sessionId: "s1", cwd: "/w", personalSpace: true, shown: true };
    host.selectedConversation = () => place;
    await model.importDeliverable("presentation", "workbench");
    expect(model.getSnapshot().work?.place).toEqual({ place: "chat", sessionId: "s1", cwd: "/w" });
    expect([vi.mocked(host.showInConversation).mock.calls, vi.mocked(host.showOffice).mock.calls.length]).toEqual([[[{ place: "chat", sessionId: "s1", cwd: "/w" }, undefined]], 0]);
    model.clearWorkObject();
    vi.mocked(host.isPlaceShown).mockReturnValue(false);
    await model.importDeliverable("presentation", "workbench");
    expect([model.getSnapshot().work, calls.length]).toEqual([null, 2]);
    host.selectedConversation = () => null;
    await model.importDeliverable("presentation", "workbench");
    expect([vi.mocked(host.openAssistantConversation).mock.calls.length, calls.length]).toEqual([1, 2]);
  });

  it.each<[string, "artifact" | "presentation-browser", string | undefined, string, string | undefined]>([
    ["the tab's own older revision", "artifact", "r1", "r1", undefined],
    ["the current revision when the tab names none", "artifact", undefined, "r2", undefined],
    ["a browser tab's revision, shown in that tab", "presentation-browser", "r1", "r1", "artifact:chat:s1:deck:browser:r1"],
  ])("a conversation's tab loads %s", async (_name, type, revisionId, shown, browserTab) => {
    const { model, host } = setup();
    await model.openDeliverable("deck");
    await model.savePresentation({ slides: [] });
    const owner = { place: "chat" as const, sessionId: "s1", cwd: "/w", artifactId: "deck", revisionId };
    const id = type === "artifact" ? "artifact:chat:s1:deck" : `artifact:chat:s1:deck:browser:${revisionId}`;
    await model.loadTabObject({ type, id, title: "Q1", surfaceKind: "presentation", owner, mode: "docked" });
    expect(model.getSnapshot().work).toMatchObject({ place: { place: "chat", sessionId: "s1", cwd: "/w" }, details: { revisionId: shown }, previewHtml: `<p>${shown}</p>` });
    expect(vi.mocked(host.showInConversation).mock.calls.at(-1)).toEqual([{ place: "chat", sessionId: "s1", cwd: "/w" }, browserTab]);
    expect(vi.mocked(host.noticeTabLoaded).mock.calls).toEqual([[{ place: "chat", sessionId: "s1", cwd: "/w" }, false]]);
  });

  it("tells the conversation when its tab's revision was gone and the latest opened instead", async () => {
    const { model, client, host } = setup();
    const exact = client.getPresentationPreview;
    // The asked revision's preview speaks of another one, so the load moves to the latest.
    client.getPresentationPreview = async (id, revisionId) => (revisionId === "r0" ? { revisionId: "r1", html: "" } : exact(id, revisionId));
    const owner = { place: "chat" as const, sessionId: "s1", cwd: "/w", artifactId: "deck", revisionId: "r0" };
    await model.loadTabObject({ type: "artifact", id: "artifact:chat:s1:deck", title: "Q1", surfaceKind: "presentation", owner, mode: "docked" });
    expect([model.getSnapshot().work?.details.revisionId, vi.mocked(host.noticeTabLoaded).mock.calls]).toEqual(["r1", [[{ place: "chat", sessionId: "s1", cwd: "/w" }, true]]]);
  });

  it("refuses imports outside the personal Space", async () => {
    const { model, host, errors } = setup();
    host.isPersonal = () => false;
    await model.importDeliverable();
    expect([errors, vi.mocked(host.openFile).mock.calls.length]).toEqual([["inboxDeliverablesPersonalError"], 0]);
  });

  it("saves on the base revision, and a stale base shows the revision-changed text", async () => {
    const { model, calls, errors, bump } = setup();
    await model.openDeliverable("deck");
    expect(await model.savePresentation({ slides: [] })).toBe(true);
    expect(model.getSnapshot().work).toMatchObject({ details: { revisionId: "r2" }, previewHtml: "<p>r2</p>", report: null });
    bump();
    expect(await model.savePresentation({ slides: [] })).toBe(false);
    expect([calls, errors]).toEqual([["update r1", "update r2"], ["presentationRevisionChanged"]]);
  });

  it("lets a revise report out as JSON only, with a safe name", async () => {
    const { model, calls, saves } = setup("revise");
    await model.openDeliverable("deck");
    await model.exportDeliverable("pptx");
    await model.exportDeliverable("json");
    expect(calls).toEqual(["validate r1", "validate r1", "export json rep-r1 /out/Q1- plan-.json"]);
    expect(saves).toEqual([{ title: "{presentationExportJson}", defaultPath: "Q1- plan-.json", filters: [{ name: "{presentationExportJson}", extensions: ["json"] }] }]);
  });

  it("reuses a passing report of this revision and checks again after a save", async () => {
    const { model, calls } = setup();
    await model.openDeliverable("deck");
    await model.verifyDeliverable();
    await model.exportDeliverable();
    await model.savePresentation({ slides: [] });
    await model.exportDeliverable("pdf");
    expect(calls.filter((call) => !call.startsWith("update"))).toEqual(["validate r1", "export pptx rep-r1 /out/Q1- plan-.pptx", "validate r2", "export pdf rep-r2 /out/Q1- plan-.pdf"]);
  });

  it("saves a verified copy of another deliverable in its own format", async () => {
    const { model, saves, calls } = setup();
    await model.importDeliverable("document");
    await model.exportDeliverable();
    expect(saves[0]).toEqual({ title: "{artifactExport}", defaultPath: "Notes.md", filters: [{ name: "MD · {artifactRoundtrip}", extensions: ["md"] }] });
    expect(calls.at(-1)).toBe("artifact.export /out/Notes.md");
  });

  it("drops an answer that arrives after the person moved on", async () => {
    const { model, client } = setup();
    let release!: () => void;
    const slow = client.getPresentation;
    client.getPresentation = async (...args) => (await new Promise<void>((resolve) => (release = resolve)), slow(...args));
    const opening = model.openDeliverable("deck");
    await vi.waitFor(() => expect(release).toBeTypeOf("function"));
    model.clearWorkObject();
    release();
    await opening;
    expect(model.getSnapshot()).toMatchObject({ work: null, workStatus: "" });
  });

  it.each<[string, string | null, boolean, string | null, string[]]>([
    ["a chosen image", "/in/a.png", false, "data:image/png;base64,AA==", []],
    ["a cancelled choice", null, false, null, []],
    ["an image the desktop refuses", "/in/huge.png", true, null, ["presentationImageFailed"]],
  ])("chooses an image: %s", async (_, path, refused, answer, errors) => {
    const set = setup();
    vi.mocked(set.host.openFile).mockResolvedValue(path);
    if (refused) set.host.readImage = async () => Promise.reject(new Error("too large"));
    expect(await set.model.choosePresentationImage()).toBe(answer);
    expect(set.errors).toEqual(errors);
    expect(set.host.openFile).toHaveBeenCalledWith(expect.objectContaining({ title: "{presentationChooseImage}", filters: [{ name: "{presentationChooseImage}", extensions: ["png", "jpg", "jpeg", "webp", "gif"] }] }));
  });

  it("asks before unsaved slides are left, and a yes drops them", () => {
    const { model, host } = setup();
    expect(model.confirmLeave()).toBe(true);
    model.setDirty(true);
    expect(model.confirmLeave()).toBe(false);
    vi.mocked(host.confirmDiscard).mockReturnValue(true);
    expect(model.confirmLeave()).toBe(true);
    expect([model.getSnapshot().dirty, model.confirmLeave(), vi.mocked(host.confirmDiscard).mock.calls.length]).toEqual([false, true, 2]);
  });

  it("starts a presentation conversation with the template's instruction after one blank line", async () => {
    const { model, host } = setup();
    await model.createPresentation("technical");
    await model.createPresentation();
    expect(vi.mocked(host.startPresentationConversation).mock.calls).toEqual([["{presentationWorkbenchPrompt}\n\n{presentationTemplateTechnicalInstruction}"], ["{presentationWorkbenchPrompt}"]]);
  });
});
