import { describe, expect, it, vi } from "vitest";
import type { EngineClient } from "../../engine";
import { loadPage } from "./loading";
import { unpinProject } from "./presetActions";
import { ProviderPageStore } from "./ProviderSettingsModel";
import { CATALOGUE } from "./testRecords";

const pinned = (profileSource: string) => ({
  current: { profileId: "main", provider: "openai", model: "gpt-5", profileSource },
  providers: CATALOGUE,
  connections: [{ id: "main", label: "Main", provider: "openai", model: "gpt-5", active: true }],
});

async function unpinWith(answer: unknown) {
  const onSaved = vi.fn();
  const client = {
    supports: () => true,
    listProviderSettings: async () => pinned("pin"),
    listOrganizationConnections: async () => ({ connections: [] }),
    unpinProjectProfile: async () => answer,
  } as unknown as EngineClient;
  const store = new ProviderPageStore(() => ({ client, runRouteMutation: (operation) => operation(), onSaved, onOrganizationActivated: vi.fn() }));
  await loadPage(store, null);
  await unpinProject(store);
  return { store, onSaved };
}

describe("removing a project's pin", () => {
  it.each([
    ["an engine without the method", null, { error: { key: "unpinUnavailable" } }, 0],
    ["a pin the engine kept", { removed: false, providers: pinned("pin"), organizations: {} }, { error: { key: "projectUnpinFailed" } }, 0],
    ["a parent folder's pin left", { removed: true, providers: pinned("pin"), organizations: {} }, { success: { key: "projectStillPinned" } }, 1],
    ["the only pin", { removed: true, providers: pinned(""), organizations: {} }, { success: { key: "projectUnpinned" } }, 1],
  ])("%s", async (_, answer, message, saved) => {
    const { store, onSaved } = await unpinWith(answer);
    expect(store.state).toMatchObject({ organizationBusy: "", ...message });
    expect(onSaved).toHaveBeenCalledTimes(saved);
  });
});
