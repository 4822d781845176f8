// The composer's models against the stand-in engine through the real client:
// a busy engine defers a staged model, and "/re" completes at most eight skills.
import { afterEach, describe, expect, it } from "vitest";
import { legacyEngineHome, type LegacyEngineHome } from "../../../../e2e/support/legacyEngine";
import { isObject } from "../../../lib/json";
import { fakeEngineExe, nodeSocketFactory } from "../../../testing/fakeEngineProcess";
import { EngineClient } from "../../engine/client";
import { MemoryStorage } from "../../engine/testing/memoryStorage";
import { ConversationRuntime, type ConversationRuntimeHost } from "./conversationRuntime";
import { ComposerDrafts } from "./drafts";
import { MentionList } from "./mentions";

const homes: LegacyEngineHome[] = [];
const clients: EngineClient[] = [];

afterEach(async () => {
  for (const client of clients.splice(0)) client.close();
  await Promise.all(homes.splice(0).map((home) => home.remove()));
});

async function connected(scenario: object = {}): Promise<EngineClient> {
  const home = legacyEngineHome(scenario);
  homes.push(home);
  const started = await home.start();
  const client = new EngineClient({ storage: new MemoryStorage(), socketFactory: nodeSocketFactory });
  clients.push(client);
  await client.connect(started.record.host as string, started.record.port as number);
  await client.initialize(started.record.token as string);
  return client;
}

async function firstConversation(client: EngineClient): Promise<{ id: string; cwd: string; model: string }> {
  const answer = await client.listSessions();
  return (isObject(answer) && Array.isArray(answer.sessions) ? answer.sessions[0] : null) as { id: string; cwd: string; model: string };
}

function runtimeFor(client: EngineClient, conversation: { id: string; cwd: string; model: string }) {
  const notices: string[] = [];
  const host: ConversationRuntimeHost = {
    client: () => client,
    locale: () => "en",
    selected: () => ({ ...conversation, spaceId: "personal", source: "interactive", profileId: "" }),
    activeSpaceId: () => "personal",
    defaultApproval: () => "suggest",
    busy: () => false,
    readOnly: () => false,
    hasNativeImages: () => false,
    companyPolicy: () => null,
    drafts: new ComposerDrafts(),
    notice: (_id, text) => notices.push(text),
    setError: (text) => notices.push(text),
    confirm: () => true,
    mayLeave: async () => true,
    adopt: async () => {},
    markSpaceLapsed: () => {},
    openProviderSettings: () => true,
  };
  return { runtime: new ConversationRuntime(host), notices };
}

describe.skipIf(!fakeEngineExe)("the composer's models on the stand-in engine", () => {
  it("keeps a staged model when the engine stays busy, and applies it once it is free", async () => {
    const busyTimes = 5;
    const client = await connected({ methods: { "session.set-model": { error: { code: -32002, message: "busy" }, times: busyTimes } } });
    const conversation = await firstConversation(client);
    const { runtime } = runtimeFor(client, conversation);
    await runtime.loadCatalogue(conversation.id);
    await runtime.choose("gpt-5-mini");
    expect(runtime.getSnapshot().staged.get(conversation.id)).toMatchObject({ model: "gpt-5-mini" });
    expect(await runtime.applyStaged(conversation.id)).toBe("applied");
    expect(runtime.getSnapshot().staged.size).toBe(0);
    expect(runtime.getSnapshot().models.get(conversation.id)).toMatchObject({ model: "gpt-5-mini" });
  });

  it("completes at most eight skills after /re", async () => {
    const skills = Array.from({ length: 10 }, (_, index) => ({ id: `${index % 2 ? "Re" : "re"}-skill-${index}`, description: `Skill ${index}` }));
    const client = await connected({ methods: { "skills.list": { result: { skills: [...skills, { id: "other", description: "" }] } } } });
    const conversation = await firstConversation(client);
    const mentions = new MentionList({
      sessionId: () => conversation.id,
      skills: async () => {
        const answer = await client.listSkills(conversation.cwd);
        return (isObject(answer) && Array.isArray(answer.skills) ? answer.skills : []) as { id: string; description: string }[];
      },
      searchFiles: async () => [],
    });
    const opened = new Promise<void>((resolve) => mentions.subscribe(() => mentions.getSnapshot().open && resolve()));
    mentions.update("/re", 3);
    await opened;
    expect(mentions.getSnapshot().items.map((item) => item.v)).toEqual(skills.slice(0, 8).map((skill) => skill.id));
  });
});
