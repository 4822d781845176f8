// The collaboration model over the fake engine's `tavo serve`: its sample
// Workspaces, the idempotent writes and a few scripted answers. Runs when the
// native build is there (scripts/test.sh names the executable).
import { afterEach, describe, expect, it } from "vitest";
import { legacyEngineHome, type LegacyEngineHome } from "../../../../e2e/support/legacyEngine";
import { fakeEngineExe, nodeSocketFactory } from "../../../testing/fakeEngineProcess";
import { EngineClient } from "../../engine/client";
import { MemoryStorage } from "../../engine/testing/memoryStorage";
import { CollaborationModel } from "./CollaborationModel";
import { flush } from "./testing/scriptedCollaboration";

const homes: LegacyEngineHome[] = [];
const clients: EngineClient[] = [];

afterEach(async () => {
  for (const client of clients.splice(0)) client.close();
  await Promise.all(homes.splice(0).map((home) => home.remove()));
});

async function connect(collaboration: object = {}, capabilities: object = {}) {
  const home = legacyEngineHome({ legacy: { collaboration, capabilities } });
  homes.push(home);
  const { record } = await home.start();
  const client = new EngineClient({ storage: new MemoryStorage(), socketFactory: nodeSocketFactory });
  clients.push(client);
  await client.connect(record.host as string, record.port as number);
  await client.initialize(record.token as string);
  return client;
}

async function until(check: () => boolean) {
  for (let i = 0; i < 200 && !check(); i += 1) await new Promise((resolve) => setTimeout(resolve, 10));
  expect(check()).toBe(true);
}

async function opened(model: CollaborationModel) {
  await model.loadDirectory();
  await model.selectWorkspace("ws-northwind");
  await until(() => model.getSnapshot().history.phase === "ready" && model.getSnapshot().members.phase === "ready");
}

describe.skipIf(!fakeEngineExe)("the collaboration model against the fake engine", () => {
  it("pages the directory, the history and the roster of the sample", async () => {
    const model = new CollaborationModel(await connect());
    await opened(model);
    await model.loadDirectory(true);
    await model.loadMembers(true);
    await model.loadHistory(true);
    const state = model.getSnapshot();
    expect(state.directory?.workspaces.map((entry) => entry.workspaceId)).toEqual(["ws-northwind", "ws-harbor", "ws-atlas"]);
    expect(state.bootstrap?.membership.role).toBe("OWNER");
    expect(state.members.items).toHaveLength(6);
    expect(state.messages.map((entry) => entry.sequence)).toEqual(Array.from({ length: 30 }, (_, i) => String(i + 1)));
    expect(state.history.nextBefore).toBeNull();
  });

  it("an answer naming another sender stays unconfirmed; its retry gets the first message once", async () => {
    const client = await connect({ patch: [{ method: "workspace.collaboration.send", answer: { senderPrincipalId: "principal-someone-else" } }] });
    const model = new CollaborationModel(client);
    await opened(model);
    model.setDraft("hello team");
    await model.send();
    expect(model.getSnapshot().pending).toMatchObject({ state: "unknown", code: "OUTCOME_UNKNOWN" });
    await model.send(true);
    await flush();
    await until(() => !model.getSnapshot().syncing);
    const mine = model.getSnapshot().messages.filter((entry) => entry.body === "hello team");
    expect(mine).toHaveLength(1);
    expect(model.getSnapshot().pending).toBeNull();
  });

  it("answers scripted codes and stale pages", async () => {
    const model = new CollaborationModel(await connect({ refuse: [{ method: "workspace.collaboration.sync", code: "AUTH_REQUIRED" }], staleHistory: true }));
    await opened(model);
    await model.loadHistory(true);
    expect(model.getSnapshot().history.error).toBe("HISTORY_STALE");
    await model.sync();
    expect(model.getSnapshot()).toMatchObject({ error: "AUTH_REQUIRED", phase: "error" });
  });

  it("creates a channel for an owner and refuses a member", async () => {
    const model = new CollaborationModel(await connect());
    await opened(model);
    await model.createChannel("launch-plan", "Launch plan");
    expect(model.getSnapshot().channelId).toBe("ch-launch-plan");
    const client = await connect({ role: "MEMBER" });
    const refusal = await client.createCollaborationChannel({ workspaceId: "ws-northwind", accountScope: "account-tavo-demo", slug: "x", displayName: "X", idempotencyKey: "k" });
    expect(refusal).toEqual({ ok: false, error: { code: "ACCESS_CHANGED" } });
  });

  it("withholds a part the scenario withholds", async () => {
    const client = await connect({}, { features: { withhold: ["workspace.collaboration.history.v1"] } });
    expect([client.supportsCollaborationHistory(), client.supportsCollaborationMembers(), client.supportsCollaborationMentions()]).toEqual([false, true, true]);
  });
});
