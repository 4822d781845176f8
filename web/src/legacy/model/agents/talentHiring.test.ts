import { describe, expect, it } from "vitest";
import { talentCatalogue } from "../talent/talentCatalogue";
import { AgentHandlers, type AgentClient } from "./agentHandlers";
import { hireRequest } from "./hiring";
import { blueprintHireForm, hiredBlueprintIds } from "./talentHiring";

const LEDGER = talentCatalogue.find((blueprint) => blueprint.id === "agency-agents/finance/bookkeeper-controller")!;

describe("hiredBlueprintIds", () => {
  it("collects the blueprints of the active Space only", () => {
    const agents = [
      { ref: "global:a", name: "a", spaceId: "personal", blueprint: { id: "x" } },
      { ref: "global:b", name: "b", spaceId: "org", blueprint: { id: "y" } },
      { ref: "global:c", name: "c", spaceId: "personal" },
      { ref: "global:d", name: "d", blueprint: { id: "z" } },
    ];
    expect(hiredBlueprintIds(agents, "personal")).toEqual(["x", "z"]);
  });
});

describe("a hire from a blueprint", () => {
  it("starts from the blueprint's profile in the interface language and sends its provenance", () => {
    const form = blueprintHireForm(LEDGER, "zh", "pi");
    expect(form).toMatchObject({ username: "financial-controller", displayName: "账衡", traits: "精确, 重内控, 稳定", accent: "#3f9965" });
    expect(form.brief.startsWith("You are Ledger, the Bookkeeper & Controller.")).toBe(true);
    const request = hireRequest(form, [{ id: "pi", available: true }]);
    expect(request.blueprint).toMatchObject({ id: LEDGER.id, version: "1.0.0", license: "MIT", publisher: "Tavo · curated from Agency Agents" });
    expect(request.blueprint!.sourceRevision).toMatch(/^[0-9a-f]{40}$/);
    expect(request.profile).toMatchObject({ displayName: "账衡", traits: ["精确", "重内控", "稳定"], avatar: "/avatars/talent/ledger-v1.webp", character: "financial-controller" });
  });
});

function handlersWith(features: string[]) {
  const client = {
    supports: () => true,
    supportsFeature: (name: string) => features.includes(name),
    listAgents: () => Promise.resolve({ agents: [], runtimeOptions: [] }),
    listModels: () => Promise.resolve({}),
    createAgent: () => Promise.resolve({ catalog: { agents: [] }, agent: { ref: "global:financial-controller" } }),
  } as unknown as AgentClient;
  return new AgentHandlers({ client: () => client, locale: () => "en", selectedConversation: () => null, engineCwd: () => "/w", confirm: () => true });
}

describe("the market's host state", () => {
  it("is offered only while the engine verifies provenance", () => {
    expect(handlersWith([]).marketSupported()).toBe(false);
    expect(handlersWith(["agent.blueprint-provenance.v1"]).marketSupported()).toBe(true);
  });

  it("a custom hire asking for inspiration gives way to the market; a blueprint hire keeps it underneath until the hire succeeds", async () => {
    const handlers = handlersWith(["agent.blueprint-provenance.v1"]);
    handlers.openCustomHire();
    handlers.openTalentMarket();
    expect(handlers.getSnapshot()).toMatchObject({ marketOpen: true, hire: { open: false, blueprint: null } });
    handlers.hireFromBlueprint(LEDGER);
    expect(handlers.getSnapshot()).toMatchObject({ marketOpen: true, hire: { open: true, blueprint: LEDGER } });
    handlers.closeHire();
    expect(handlers.getSnapshot()).toMatchObject({ marketOpen: true, hire: { open: false, blueprint: null } });
    handlers.hireFromBlueprint(LEDGER);
    await handlers.hireAgent(hireRequest(blueprintHireForm(LEDGER, "en", null), []));
    expect(handlers.getSnapshot()).toMatchObject({ marketOpen: false, hire: { open: false, blueprint: null }, detailRef: "global:financial-controller" });
  });

  it("a custom hire from the market closes it", () => {
    const handlers = handlersWith(["agent.blueprint-provenance.v1"]);
    handlers.openTalentMarket();
    handlers.openCustomHire();
    expect(handlers.getSnapshot()).toMatchObject({ marketOpen: false, hire: { open: true, blueprint: null } });
  });
});
