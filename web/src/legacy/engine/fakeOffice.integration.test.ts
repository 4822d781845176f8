// The stand-in engine's deliverables and presentations through the real
// client: revisions, the stale-base refusal, the rendered layout contract,
// checks that gate exports and copies that never replace a file.
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { afterEach, describe, expect, it } from "vitest";
import { legacyEngineHome, type LegacyEngineHome } from "../../../e2e/support/legacyEngine";
import { fakeEngineExe, nodeSocketFactory } from "../../testing/fakeEngineProcess";
import { EngineClient } from "./client";
import { MemoryStorage } from "./testing/memoryStorage";

const homes: LegacyEngineHome[] = [];
const clients: EngineClient[] = [];
const folders: string[] = [];

afterEach(async () => {
  for (const client of clients.splice(0)) client.close();
  await Promise.all(homes.splice(0).map((home) => home.remove()));
  for (const folder of folders.splice(0)) rmSync(folder, { recursive: true, force: true });
});

async function connect(office: object = {}): Promise<EngineClient> {
  const home = legacyEngineHome({ legacy: { office } });
  homes.push(home);
  const started = await home.start();
  const client = new EngineClient({ storage: new MemoryStorage(), socketFactory: nodeSocketFactory });
  clients.push(client);
  await client.connect(started.record.host as string, started.record.port as number);
  await client.initialize(started.record.token as string);
  return client;
}

function folder(): string {
  const dir = mkdtempSync(path.join(os.tmpdir(), "tavo-office-"));
  folders.push(dir);
  return dir;
}

const DECK = { title: "Launch plan", slides: [{ id: "s1", takeawayTitle: "We ship <soon>", claim: "c", blocks: [{ id: "b1", type: "text", literal: "x" }] }] };

function file(name: string, text: string): string {
  const at = path.join(folder(), name);
  writeFileSync(at, text);
  return at;
}

type Created = { artifact: { artifactId: string }; currentRevision: { revisionId: string } };
type Details = { currentRevision: { revisionId: string }; content: { sha256: string; extension: string }; project: typeof DECK };

describe.skipIf(!fakeEngineExe)("the stand-in engine's office", () => {
  it("keeps revisions and refuses a save on a stale base", async () => {
    const client = await connect();
    const created = (await client.importPresentation(file("deck.kpres", JSON.stringify(DECK)))) as Created;
    const id = created.artifact.artifactId;
    const first = created.currentRevision.revisionId;
    const saved = (await client.updatePresentation(id, first, { ...DECK, title: "Launch plan v2" })) as Created;
    expect(saved.currentRevision.revisionId).not.toBe(first);
    await expect(client.updatePresentation(id, first, DECK)).rejects.toMatchObject({ code: -32005 });
    const revisions = (await client.listArtifactRevisions(id)) as { revisions: Array<{ revisionId: string }> };
    expect(revisions.revisions.map((entry) => entry.revisionId)).toEqual([saved.currentRevision.revisionId, first]);
    const old = (await client.getPresentation(id, first)) as Details;
    expect(old.project.title).toBe("Launch plan");
    const list = (await client.listArtifacts()) as { artifacts: Array<Record<string, unknown>> };
    expect(list.artifacts[0]).toMatchObject({ title: "Launch plan v2", extension: ".kpres", mediaType: "application/vnd.quarnel.presentation+json" });
  });

  it("renders slides that start pending and settle to the scripted layout", async () => {
    const client = await connect({ layout: "fail", failSlide: 2, findings: "LAYOUT_TITLE_OVERLAP", details: "not json" });
    const { html } = (await client.renderPresentation({ ...DECK, slides: [DECK.slides[0], { ...DECK.slides[0], id: "s2" }] })) as { html: string };
    expect(html.match(/class="slide[^"]*" data-slide="\d" data-slide-id="s\d" data-layout-status="pending"/g)).toHaveLength(2);
    expect(html).toContain("We ship &lt;soon&gt;");
    expect(html).toContain('class="progress"');
    expect(html).toContain("tavo:presentation-layout");
    expect(html).toContain('{"status":"ok"},{"details":"not json","findings":"LAYOUT_TITLE_OVERLAP","status":"fail"}');
    await expect(client.renderPresentation({ slides: [] })).rejects.toMatchObject({ code: -32602 });
  });

  it("answers previews of another revision as often as scripted", async () => {
    const client = await connect({ previewMismatches: 1 });
    const created = (await client.importPresentation(file("notes.md", "# Why now\n- Demand\n# Plan\n- Build\n"), "presentation")) as Created;
    const { artifactId } = created.artifact;
    const details = (await client.getPresentation(artifactId)) as Details;
    expect(details.project.slides.map((entry) => entry.takeawayTitle)).toEqual(["Why now", "Plan"]);
    const asked = details.currentRevision.revisionId;
    expect(((await client.getPresentationPreview(artifactId, asked)) as { revisionId: string }).revisionId).not.toBe(asked);
    expect(((await client.getPresentationPreview(artifactId, asked)) as { revisionId: string }).revisionId).toBe(asked);
  });

  it.each<[string, "json" | "pptx", boolean]>([
    ["revise", "json", true],
    ["revise", "pptx", false],
    ["pass", "pptx", true],
    ["blocked", "json", false],
  ])("a %s report exports %s: %s", async (report, format, allowed) => {
    const client = await connect({ report });
    const created = (await client.importPresentation(file("deck.json", JSON.stringify(DECK)))) as Created;
    const { artifactId } = created.artifact;
    const revisionId = created.currentRevision.revisionId;
    const checked = (await client.validatePresentation(artifactId, revisionId)) as { report: { reportId: string; snapshotDigest: string } };
    const details = (await client.getPresentation(artifactId)) as Details;
    expect(checked.report.snapshotDigest).toBe(details.content.sha256);
    const destinationPath = path.join(folder(), `deck.${format}`);
    const request = { artifactId, revisionId, validationReportId: checked.report.reportId, destinationPath };
    const exported = client.exportPresentation(request, format);
    if (!allowed) return void (await expect(exported).rejects.toMatchObject({ code: -32602 }));
    expect(((await exported) as { receipt: { format: string } }).receipt.format).toBe(format);
    expect(readFileSync(destinationPath, "utf8").length).toBeGreaterThan(0);
  });

  it("copies an artifact byte for byte and never over an existing file", async () => {
    const client = await connect();
    const source = file("budget.csv", "item,amount\nrent,1200\n");
    const created = (await client.importArtifact(source)) as Created;
    const { artifactId } = created.artifact;
    const revisionId = created.currentRevision.revisionId;
    const details = (await client.getArtifact(artifactId)) as Details & { artifact: { kind: string } };
    expect([details.artifact.kind, details.content.extension]).toEqual(["spreadsheet", ".csv"]);
    const { report } = (await client.validateArtifact(artifactId, revisionId)) as { report: { reportId: string } };
    const request = { artifactId, revisionId, validationReportId: report.reportId, destinationPath: path.join(folder(), "copy.csv") };
    await client.exportArtifact(request);
    expect(readFileSync(request.destinationPath, "utf8")).toBe(readFileSync(source, "utf8"));
    await expect(client.exportArtifact(request)).rejects.toThrow("cannot write the copy");
  });

  it.each([{ layout: "maybe" }, { failSlide: "2" }, { narrative: {} }, { turnCreates: { announce: "yes" } }])("refuses the mistyped scenario %j", async (office) => {
    const home = legacyEngineHome({ legacy: { office } });
    homes.push(home);
    await expect(home.start()).rejects.toThrow("exited before it wrote its record");
  });
});
