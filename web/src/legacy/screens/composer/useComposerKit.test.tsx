// @vitest-environment happy-dom
import { act, useState } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { renderDom, settle, type Rendered } from "../../../testing/renderDom";
import type { EngineClient } from "../../engine";
import { createConversationModels } from "../../model/conversations/conversationWiring";
import { LegacyWindowModel } from "../../model/window/LegacyWindowModel";
import { RuntimeMenuHost } from "./RuntimeMenuHost";
import { useComposerKit, type ComposerKitFacts } from "./useComposerKit";

let rendered: Rendered | null = null;
afterEach(async () => {
  await rendered?.unmount();
  rendered = null;
  localStorage.clear();
});

const session = { id: "s1", title: "Draft", cwd: "/w", model: "gpt-5", spaceId: "personal", updatedAt: "2026-12-01T00:00:00Z", source: "interactive" };
const catalogue = {
  current: "gpt-5",
  currentAvailable: true,
  effort: "medium",
  profileId: "default",
  entries: [
    { id: "gpt-5", providerId: "openai", effortLevels: ["low", "high"], attachmentCapabilities: { image: { mode: "native" } } },
    { id: "gpt-5-mini", providerId: "openai", effortLevels: [], attachmentCapabilities: { image: { mode: "vision-sidecar" } } },
  ],
};

function stubClient() {
  return {
    listSessions: vi.fn(async () => ({ sessions: [session] })),
    listPlugins: vi.fn(async () => ({ plugins: [] })),
    listSkills: vi.fn(async () => ({ skills: [] })),
    listSpaces: vi.fn(async () => ({ activeId: "personal", spaces: [{ id: "personal", name: "Personal" }] })),
    listAgents: vi.fn(async () => ({ agents: [] })),
    listModels: vi.fn(async () => catalogue),
    listProviderSettings: vi.fn(async () => ({ connections: [] })),
    listOrganizationConnections: vi.fn(async () => ({ connections: [] })),
    setSessionModel: vi.fn(async (_id: string, model: string) => ({ model, effort: null })),
    supports: () => true,
    supportsFeature: () => true,
  };
}

describe("the composer kit", () => {
  it("stages a model chosen in the runtime menu while busy and applies it when the turn ends", async () => {
    const model = new LegacyWindowModel({ locale: "en", setBadge: async () => {} });
    const client = stubClient();
    model.attach(client as unknown as EngineClient, "/w");
    await settle();
    model.openSession("s1");
    let busy = true;
    const facts: ComposerKitFacts = { busy: () => busy };
    let kitRuntime: ReturnType<typeof useComposerKit>["runtime"] | null = null;
    function Probe() {
      const [conversations] = useState(() =>
        createConversationModels({ window: model, client: client as unknown as EngineClient, engineCwd: "/w", home: () => "", text: (key) => key, confirm: () => true }),
      );
      const kit = useComposerKit(model, conversations, client as unknown as EngineClient, facts);
      kitRuntime = kit.runtime;
      return <RuntimeMenuHost runtime={kit.runtime} />;
    }
    rendered = await renderDom(<Probe />);
    await act(async () => (document.querySelector(".runtime-pill") as HTMLElement).click());
    await settle();
    await act(async () => (document.querySelector('.runtime-row[data-model="gpt-5-mini"]') as HTMLElement).click());
    await settle();
    expect(document.querySelector(".runtime-pill")?.textContent).toContain("Next turn");
    expect(document.querySelector(".runtime-hint")?.textContent).toBe("Next · gpt-5-mini · Thinking · Auto");
    expect(client.setSessionModel).not.toHaveBeenCalled();
    busy = false;
    await act(async () => void (await kitRuntime!.applyStaged("s1")));
    expect(client.setSessionModel).toHaveBeenCalledOnce();
    expect(document.querySelector(".runtime-pill")?.textContent).toBe("Runtime");
  });
});
