import { describe, expect, it, vi } from "vitest";
import type { EngineClient } from "../../engine";
import { enroll, openEnrollment, setEnrollAddress, setEnrollLabel } from "./enterpriseActions";
import { loadPage } from "./loading";
import { ProviderPageStore } from "./ProviderSettingsModel";
import { CATALOGUE } from "./testRecords";

const RECORD = { current: { profileId: "main", provider: "openai", model: "gpt-5" }, providers: CATALOGUE, connections: [] };

async function enrolled(options: { known?: { active: boolean }; locked?: boolean; addAndSwitch: boolean }) {
  const connections = options.known ? [{ id: "acme", label: "Acme", gatewayUrl: "https://control.acme.example", accessState: "valid", active: options.known.active }] : [];
  const list = { activeId: "", switchLocked: options.locked ?? false, connections };
  const enrollCall = vi.fn(async () => list);
  const activated = vi.fn();
  const client = {
    supports: () => true,
    listProviderSettings: async () => RECORD,
    listOrganizationConnections: async () => list,
    enrollOrganizationConnection: enrollCall,
  } as unknown as EngineClient;
  const store = new ProviderPageStore(() => ({ client, runRouteMutation: (operation) => operation(), onSaved: vi.fn(), onOrganizationActivated: activated }));
  await loadPage(store, null);
  if (options.known) openEnrollment(store, "acme");
  else {
    openEnrollment(store);
    setEnrollAddress(store, "https://control.acme.example");
    setEnrollLabel(store, "Acme");
  }
  store.patch({ enrollCode: "CODE" });
  await enroll(store, options.addAndSwitch);
  return { activate: (enrollCall.mock.calls[0] as unknown as [{ activate: boolean }])[0].activate, success: store.state.success, activated: activated.mock.calls.length > 0 };
}

describe("whether an enrolment switches", () => {
  it.each([
    ["a new connection, added and switched", { addAndSwitch: true }, true, "enrolled"],
    ["a new connection, saved only", { addAndSwitch: false }, false, "enrolledOnly"],
    ["a new connection under a project lock", { addAndSwitch: true, locked: true }, false, "enrolledLocked"],
    ["the active connection re-enrolled", { known: { active: true }, addAndSwitch: false }, true, "reenrolled"],
    ["an inactive connection re-enrolled", { known: { active: false }, addAndSwitch: true }, false, "reenrolledInactive"],
    ["the active connection re-enrolled under a lock", { known: { active: true }, addAndSwitch: false, locked: true }, false, "reenrolledInactive"],
  ])("%s", async (_, options, activate, key) => {
    const outcome = await enrolled(options);
    expect(outcome).toEqual({ activate, success: { key }, activated: activate });
  });
});
