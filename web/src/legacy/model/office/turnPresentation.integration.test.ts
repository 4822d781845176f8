// The turn-end detection against the stand-in engine: a finished turn's
// deck is found for its own conversation, whether the turn announced it or not.
import { afterEach, describe, expect, it } from "vitest";
import { legacyEngineHome, type LegacyEngineHome } from "../../../../e2e/support/legacyEngine";
import { fakeEngineExe, nodeSocketFactory } from "../../../testing/fakeEngineProcess";
import { EngineClient } from "../../engine/client";
import type { EngineEvent } from "../../engine/events";
import { MemoryStorage } from "../../engine/testing/memoryStorage";
import { findTurnPresentation } from "./turnPresentation";

const homes: LegacyEngineHome[] = [];
const clients: EngineClient[] = [];

afterEach(async () => {
  for (const client of clients.splice(0)) client.close();
  await Promise.all(homes.splice(0).map((home) => home.remove()));
});

async function connect(office: object, events: EngineEvent[]): Promise<EngineClient> {
  const home = legacyEngineHome({ legacy: { office } });
  homes.push(home);
  const started = await home.start();
  const client = new EngineClient({ storage: new MemoryStorage(), socketFactory: nodeSocketFactory });
  clients.push(client);
  client.onEvent = (event) => events.push(event);
  await client.connect(started.record.host as string, started.record.port as number);
  await client.initialize(started.record.token as string);
  return client;
}

describe.skipIf(!fakeEngineExe)("the presentation a turn created, from the stand-in engine", () => {
  it.each([false, true])("a finished turn writes a deck made by its conversation, announced: %s", async (announce) => {
    const events: EngineEvent[] = [];
    const client = await connect({ turnCreates: { title: "Turn deck", announce } }, events);
    const { sessions } = (await client.listSessions()) as { sessions: Array<{ id: string }> };
    const sessionId = sessions[0]!.id;
    const startedAt = Date.now();
    await client.submit({ sessionId, text: "Make me slides" });
    await expect.poll(() => events.some((event) => event.method === "event.turn_end")).toBe(true);
    const found = await findTurnPresentation(client, sessionId, startedAt, new Set());
    expect(found).toMatchObject({ title: "Turn deck" });
    const surfaces = events.filter((event) => event.method === "event.surface");
    expect(surfaces.map((event) => event.resource)).toEqual(announce ? [{ type: "artifact", artifactId: found!.artifactId, revisionId: found!.revisionId }] : []);
    expect(await findTurnPresentation(client, "another-conversation", startedAt, new Set())).toBeNull();
  });

});
