import { describe, expect, it } from "vitest";
import { ConversationRuntime, type ConversationRuntimeHost, type RuntimeConversation, type RuntimeEngine } from "./conversationRuntime";
import { makeAttachment } from "./attachments";
import { ComposerDrafts } from "./drafts";

const models = {
  current: "gpt-5",
  currentAvailable: true,
  effort: "medium",
  recommendedModel: "gpt-5",
  profileId: "key-a",
  attachmentCapabilities: { image: { mode: "native" } },
  entries: [
    { id: "gpt-5", providerId: "openai", effortLevels: ["low", "medium", "high"], attachmentCapabilities: { image: { mode: "native" } } },
    { id: "gpt-5-mini", providerId: "openai", effortLevels: [], attachmentCapabilities: { image: { mode: "vision-sidecar" } } },
  ],
};
const providers = {
  switchLocked: false,
  current: { environmentOverride: false },
  connections: [
    { id: "key-a", label: "Key A", active: true, authenticated: true, provider: "openai", model: "gpt-5", capabilities: { imageInput: "supported" } },
    { id: "key-b", label: "Key B", active: false, authenticated: true, provider: "openai", model: "gpt-5-mini", capabilities: { imageInput: "supported" } },
  ],
};
const organizations = {
  connections: [{ id: "northwind", label: "Northwind", active: false, model: "gpt-5", availableModels: ["gpt-5"], accessState: "valid", spaceId: "personal" }],
};

function runtime(options: { busy?: boolean; nativeImages?: boolean; catalogue?: object } = {}) {
  const calls: string[] = [];
  const errors: string[] = [];
  const adopted: string[] = [];
  let busy = options.busy ?? false;
  const conversation: RuntimeConversation = { id: "s1", cwd: "/w", spaceId: "personal", model: "gpt-5", source: "interactive", profileId: "key-a" };
  const client: RuntimeEngine = {
    listModels: async ({ sessionId }) => (calls.push(`models ${sessionId}`), options.catalogue ?? models),
    listProviderSettings: async () => providers,
    listOrganizationConnections: async () => organizations,
    setSessionModel: async (sessionId, model, effort) => (calls.push(`set-model ${sessionId} ${model} ${effort ?? ""}`), { model, effort: effort ?? null }),
    setSessionApproval: async (_id, approval) => ({ approval }),
    forkSession: async (sessionId, target) => (calls.push(`fork ${sessionId} ${target.targetProfileId} ${target.targetModel}`), { sessionId: "s2", history: [], cwd: "/w" }),
    useOrganizationConnection: async (id) => (calls.push(`use ${id}`), organizations),
    useProviderConnection: async () => providers,
    supports: () => true,
    supportsFeature: () => true,
  };
  const drafts = new ComposerDrafts();
  const host: ConversationRuntimeHost = {
    client: () => client,
    locale: () => "en",
    selected: () => conversation,
    activeSpaceId: () => "personal",
    defaultApproval: () => "suggest",
    busy: () => busy,
    readOnly: () => false,
    hasNativeImages: () => options.nativeImages ?? false,
    companyPolicy: () => null,
    drafts,
    notice: () => {},
    setError: (text) => errors.push(text),
    confirm: () => true,
    mayLeave: async () => true,
    adopt: async (copy) => void adopted.push(copy.sessionId),
    markSpaceLapsed: () => {},
    openProviderSettings: () => true,
  };
  const model = new ConversationRuntime(host);
  const settle = () => new Promise((resolve) => setTimeout(resolve, 0));
  return { model, calls, errors, adopted, drafts, settle, endTurn: () => (busy = false) };
}

describe("a conversation's runtime", () => {
  it("stages a model chosen during a turn and sends it once when the turn ends", async () => {
    const { model, calls, settle, endTurn } = runtime({ busy: true });
    model.openMenu();
    await settle();
    await model.choose("gpt-5-mini");
    expect(model.menuView()?.pill.marks).toEqual(["Next turn"]);
    expect(model.getSnapshot().menu.open).toBe(false);
    expect(calls.filter((call) => call.startsWith("set-model"))).toEqual([]);
    endTurn();
    expect(await model.applyStaged("s1")).toBe("applied");
    expect(calls.filter((call) => call.startsWith("set-model"))).toEqual(["set-model s1 gpt-5-mini "]);
    expect(model.getSnapshot().staged.size).toBe(0);
    expect(calls.filter((call) => call.startsWith("models")).length).toBe(2);
  });

  it("names the failing route in the warning of a turn that failed on its connection", async () => {
    const { model } = runtime();
    await model.loadRoutes("/w");
    expect(model.connectionFailure(null)).toBeNull();
    expect(model.connectionFailure("quota")).toEqual({ quota: true, routeLabel: expect.stringContaining("Key A"), defaultLabel: null });
    expect(model.connectionFailure("authentication")).toMatchObject({ quota: false });
  });

  it("refuses a model that cannot read the history's images", async () => {
    const { model, calls, errors, settle } = runtime({ nativeImages: true });
    model.openMenu();
    await settle();
    await model.choose("gpt-5-mini");
    expect(errors).toEqual(["History contains native images. Choose an image-native model; the original model is unchanged."]);
    expect(calls.some((call) => call.startsWith("set-model"))).toBe(false);
  });

  it("copies onto an organization connection, carrying the unsent draft", async () => {
    const { model, calls, adopted, drafts, settle } = runtime();
    drafts.setText("s1", "unsent words");
    drafts.addAttachments("s1", [makeAttachment("/w/a.md", "file", "a")]);
    model.openMenu();
    await settle();
    const group = model.menuView()!.organizations[0]!;
    await model.actions.copyToOrganizationConnection(group.connection, "gpt-5");
    expect(calls.filter((call) => !call.startsWith("models"))).toEqual(["fork s1 northwind gpt-5", "use northwind"]);
    expect(adopted).toEqual(["s2"]);
    expect(drafts.draft("s2").text).toBe("unsent words");
    expect(drafts.hasContent("s1")).toBe(false);
    expect(model.getSnapshot().forking).toBe(false);
  });

  it("tells a model the catalogue no longer authorizes, until another is staged", async () => {
    const { model, settle } = runtime({ busy: true, catalogue: { ...models, current: "gpt-4", currentAvailable: false, recommendedModel: "gpt-5" } });
    await model.loadCatalogue("s1");
    await settle();
    expect(model.revokedModel("s1")).toEqual({ model: "gpt-4", recommended: "gpt-5" });
    await model.choose("gpt-5");
    expect(model.revokedModel("s1")).toBeNull();
  });
});
