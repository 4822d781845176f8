// A conversation's route, permission mode, file completion, copies onto
// another connection and colleague schedules, as the stand-in engine serves
// them to the real client.
import { afterEach, describe, expect, it } from "vitest";
import { legacyEngineHome, type LegacyEngineHome } from "../../../e2e/support/legacyEngine";
import { isObject } from "../../lib/json";
import { fakeEngineExe, nodeSocketFactory } from "../../testing/fakeEngineProcess";
import { EngineClient } from "./client";
import { MemoryStorage } from "./testing/memoryStorage";

const homes: LegacyEngineHome[] = [];
const clients: EngineClient[] = [];

afterEach(async () => {
  for (const client of clients.splice(0)) client.close();
  await Promise.all(homes.splice(0).map((home) => home.remove()));
});

async function connected(scenario: object = {}): Promise<EngineClient> {
  const engineHome = legacyEngineHome(scenario);
  homes.push(engineHome);
  const started = await engineHome.start();
  const client = new EngineClient({ storage: new MemoryStorage(), socketFactory: nodeSocketFactory });
  clients.push(client);
  await client.connect(started.record.host as string, started.record.port as number);
  await client.initialize(started.record.token as string);
  return client;
}

type Row = Record<string, unknown>;
const rows = (value: unknown, key: string): Row[] => (isObject(value) && Array.isArray(value[key]) ? (value[key] as Row[]) : []);

async function sessionTitled(client: EngineClient, title: string): Promise<Row> {
  return rows(await client.listSessions(), "sessions").find((session) => session.title === title)!;
}

describe.skipIf(!fakeEngineExe)("the stand-in engine's composer methods", () => {
  it("switches a conversation's model and permission mode, refusing while a turn runs", async () => {
    const client = await connected({ legacy: { busy: [{ title: "Tidy the release checklist" }] } });
    const idle = await sessionTitled(client, "Draft the launch note");
    expect(await client.setSessionModel(idle.id as string, "gpt-5-mini", "high")).toEqual({ model: "gpt-5-mini", effort: "high" });
    const catalogue = (await client.listModels({ sessionId: idle.id as string })) as Row;
    expect(catalogue).toMatchObject({ current: "gpt-5-mini", effort: "high", currentAvailable: true, profileId: "default" });
    expect(catalogue.attachmentCapabilities).toEqual({ image: { mode: "vision-sidecar", viaModel: "gpt-5" } });
    expect(await client.setSessionApproval(idle.id as string, "full-auto")).toEqual({ approval: "full-auto" });

    const busy = await sessionTitled(client, "Tidy the release checklist");
    await expect(client.setSessionModel(busy.id as string, "gpt-5")).rejects.toMatchObject({ code: -32002 });
    await expect(client.setSessionModel(idle.id as string, "o9")).rejects.toMatchObject({ code: -32602 });
  });

  it("copies a conversation onto an organization connection with or without its history", async () => {
    const client = await connected({ legacy: { organization: true } });
    const source = await sessionTitled(client, "Draft the launch note");
    const copied = (await client.forkSession(source.id as string, {
      targetProfileId: "northwind",
      targetModel: "gpt-5",
      targetSpaceId: "org-northwind",
      transferHistory: true,
    })) as Row;
    expect(rows(copied, "history").length).toBeGreaterThan(0);
    const catalogue = (await client.listModels({ sessionId: copied.sessionId as string })) as Row;
    expect(catalogue).toMatchObject({ profileId: "northwind", models: ["gpt-5"], current: "gpt-5" });
    expect(await sessionTitled(client, "Draft the launch note")).toMatchObject({ spaceId: "personal" });

    const bare = (await client.forkSession(source.id as string, { transferHistory: false })) as Row;
    expect(rows(bare, "history")).toEqual([]);
  });

  it.each([
    ["src/ma", 8, ["src/main.ts", "src/manifest.json", "src/map/tiles.ts", "src/map/legend.ts", "src/markdown.ts", "src/mail/inbox.ts", "src/mail/compose.ts"]],
    ["ma", 3, ["src/main.ts", "src/manifest.json", "src/map/tiles.ts"]],
    ["nothing-here", 8, []],
  ])("answers at most the limit of files for %s", async (query, limit, files) => {
    const client = await connected();
    const sessionId = (await sessionTitled(client, "Draft the launch note")).id;
    const found = (await client.call("files.search", { sessionId, query, limit })) as Row;
    expect(found.files).toEqual(files);
  });

  it("adds, edits, pauses and deletes a colleague's schedule only for its owner", async () => {
    const client = await connected({ legacy: { colleagueJobs: true } });
    const chat = await sessionTitled(client, "Pick the landing page layout");
    await expect(client.validateAutomationSchedule("every day at nine")).rejects.toThrow("Invalid schedule");
    await client.validateAutomationSchedule("30 9 * * 1-5", "Asia/Taipei");
    const added = (await client.addAutomationDraft({
      name: "Build check",
      schedule: "30 9 * * 1-5",
      task: "check the build",
      tz: "Asia/Taipei",
      ownerBotId: "global:mira",
      sessionId: chat.id as string,
    })) as { job: Row };
    expect(added.job).toMatchObject({ mode: "print", ownerBotId: "global:mira", cwd: chat.cwd, enabled: true });
    const id = added.job.id as string;

    await expect(client.toggleAutomation("otto-digest", false, "global:mira")).rejects.toThrow("another owner");
    await expect(client.deleteAutomation("mira-review")).rejects.toThrow("another owner");
    await expect(client.toggleAutomation("morning-digest", false, "global:mira")).rejects.toThrow("another owner");
    await client.toggleAutomation("morning-digest", true);
    await client.toggleAutomation(id, false, "global:mira");
    await client.updateAutomation(id, { name: "Build check 2", schedule: "0 9 * * *", task: "check it", ownerBotId: "global:mira" });
    await client.deleteAutomation("mira-tokens", "global:mira");
    const jobs = rows(await client.listAutomation(), "jobs").filter((job) => job.ownerBotId === "global:mira");
    expect(jobs.map((job) => [job.id, job.name, job.enabled])).toEqual([
      ["mira-review", "Design review", true],
      [id, "Build check 2", false],
    ]);
  });
});
