import { describe, expect, it } from "vitest";
import { CROSS_PROFILE_FORK, SPACE_ROUTE } from "./copyRules";
import type { OrganizationRoute, ProviderConnection } from "./routeLabels";
import { RuntimeActions, type RuntimeActionHost, type RuntimeClient } from "./runtimeActions";

const organization: OrganizationRoute = {
  id: "northwind",
  label: "Northwind Research",
  active: false,
  model: "gpt-5",
  availableModels: ["gpt-5"],
  accessState: "valid",
  spaceId: "personal",
  tenantId: "",
  gatewayHost: "",
};
const personal: ProviderConnection = { id: "work", label: "Work", active: false, authenticated: true, provider: "openai", model: "gpt-5-mini", baseURL: "", imageInput: "supported" };

type Failing = "fork" | "default" | "adopt" | "approval" | null;

function actions(options: { supports?: boolean; busy?: boolean; confirm?: boolean; failing?: Failing; features?: string[] } = {}) {
  const calls: string[] = [];
  const state = { error: "", notices: [] as string[], forking: [] as boolean[], asked: [] as string[] };
  const fail = (step: Failing) => {
    if (options.failing === step) throw new Error(`${step} broke`);
  };
  const client: RuntimeClient = {
    setSessionApproval: async (id, approval) => {
      calls.push(`approval ${id} ${approval}`);
      fail("approval");
      return { approval };
    },
    forkSession: async (id, target) => {
      calls.push(`fork ${id} ${JSON.stringify(target)}`);
      fail("fork");
      return { sessionId: "copy-1", history: [{ role: "user", text: "hi" }], cwd: "/w" };
    },
    useOrganizationConnection: async (id, cwd) => {
      calls.push(`use-org ${id} ${cwd}`);
      fail("default");
      return {};
    },
    useProviderConnection: async (id, cwd) => {
      calls.push(`use-provider ${id} ${cwd}`);
      fail("default");
      return {};
    },
    listProviderSettings: async (cwd) => void calls.push(`providers ${cwd}`),
  };
  const host: RuntimeActionHost = {
    client: () => client,
    locale: () => "en",
    features: () => new Set(options.features ?? [CROSS_PROFILE_FORK, SPACE_ROUTE]),
    supports: () => options.supports ?? true,
    selected: () => ({ id: "s1", cwd: "/w", spaceId: "personal" }),
    busy: () => options.busy ?? false,
    hasNativeImages: () => false,
    draftHasContent: () => true,
    company: () => null,
    providerPins: () => ({ switchLocked: false, environmentOverride: false }),
    setError: (text) => (state.error = text),
    notice: (_id, text) => state.notices.push(text),
    confirm: (question) => {
      state.asked.push(question);
      return options.confirm ?? true;
    },
    mayLeave: async () => true,
    closeMenu: () => calls.push("close-menu"),
    setForking: (forking) => state.forking.push(forking),
    approvalApplied: (id, approval) => calls.push(`applied ${id} ${approval}`),
    takeOrganizations: () => {},
    takeProviderSettings: () => {},
    deactivateOrganizations: () => calls.push("orgs-inactive"),
    markSpaceLapsed: () => calls.push("lapsed"),
    adopt: async (from, copy) => {
      calls.push(`adopt ${from.id}->${copy.sessionId}`);
      fail("adopt");
    },
  };
  return { model: new RuntimeActions(host), calls, state };
}

describe("the permission mode", () => {
  it.each([
    { why: "an engine without the switch", options: { supports: false }, error: "This Tavo engine does not support per-conversation permission switching. Update Desktop first.", sent: false },
    { why: "a running turn", options: { busy: true }, error: "The current task is still running. Change permission mode after this turn finishes.", sent: false },
    { why: "a refusal", options: { failing: "approval" as const }, error: "Permission mode switch failed: approval broke", sent: true },
    { why: "an idle conversation", options: {}, error: "", sent: true },
  ])("with $why", async ({ options, error, sent }) => {
    const { model, calls, state } = actions(options);
    await model.setPermissionMode("full-auto");
    expect(state.error).toBe(error);
    expect(calls.includes("approval s1 full-auto")).toBe(sent);
  });
});

describe("copying onto another connection", () => {
  it("forks with the four targets, makes the connection the default and adopts the copy", async () => {
    const { model, calls, state } = actions();
    await model.copyToOrganizationConnection(organization, "gpt-5");
    expect(calls).toEqual([
      "close-menu",
      'fork s1 {"targetProfileId":"northwind","targetModel":"gpt-5","targetSpaceId":"personal","transferHistory":true}',
      "use-org northwind /w",
      "providers /w",
      "adopt s1->copy-1",
    ]);
    expect(state.asked[0]).toContain("Copy this conversation and continue with “Northwind Research · gpt-5”?");
    expect([state.error, state.forking]).toEqual(["", [true, false]]);
  });

  it.each([
    { why: "a model the organization does not authorize", run: (m: RuntimeActions) => m.copyToOrganizationConnection(organization, "gpt-5-mini"), error: "Organization connection “Northwind Research” does not authorize gpt-5-mini. Refresh the connection and try again.", notice: undefined },
    { why: "a running turn", busy: true, run: (m: RuntimeActions) => m.copyToPersonalConnection(personal), error: "", notice: "The current task is still running. Wait for it to finish before starting on another connection." },
    { why: "a declined confirmation", confirm: false, run: (m: RuntimeActions) => m.copyToPersonalConnection(personal), error: "", notice: undefined },
  ])("sends nothing for $why", async ({ busy, confirm, run, error, notice }) => {
    const { model, calls, state } = actions({ busy, confirm });
    await run(model);
    expect(calls).toEqual([]);
    expect([state.error, state.notices[0]]).toEqual([error, notice]);
  });

  it.each([
    { failing: "fork" as const, error: "Could not confirm the copy to the personal connection: fork broke. Check the refreshed list first; the default connection is unchanged and nothing was sent automatically." },
    { failing: "default" as const, error: "The conversation was copied and pinned to the selected connection, but the default update was not confirmed. Read the default again in Settings; do not copy again. Nothing was sent automatically." },
    { failing: "adopt" as const, error: "The conversation was copied, but a follow-up refresh did not finish. Refresh and open the copied conversation; do not copy again. Nothing was sent automatically." },
  ])("says what happened when the $failing step fails", async ({ failing, error }) => {
    const { model, state } = actions({ failing });
    await model.copyToPersonalConnection(personal);
    expect(state.error).toBe(error);
    expect(state.forking.at(-1)).toBe(false);
  });

  it("makes a personal connection the default and every organization inactive", async () => {
    const { model, calls } = actions();
    await model.copyToPersonalConnection(personal);
    expect(calls.slice(1)).toEqual([
      'fork s1 {"targetProfileId":"work","targetModel":"gpt-5-mini","targetSpaceId":"personal","transferHistory":true}',
      "use-provider work /w",
      "orgs-inactive",
      "adopt s1->copy-1",
    ]);
  });
});
