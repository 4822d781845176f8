// @vitest-environment happy-dom
import { cleanup, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { loadCatalogues } from "../../../../i18n/catalogues";
import { createTranslator } from "../../../../i18n/translator";
import { phrasesFor } from "../../../../i18n/workspacePhrases";
import { settle } from "../../../../testing/renderDom";
import type { AgentRecord, WorkspaceView } from "../../../core/workspaceView";
import type { WorkspaceModel } from "../../../model/WorkspaceModel";
import { ColleagueRuntimeAccess } from "./ColleagueRuntimeAccess";
import { ColleagueRuntimeForm } from "./ColleagueRuntimeForm";

const user = userEvent.setup();
const t = createTranslator("en");

beforeAll(() => loadCatalogues("en", ["ws"]));
afterEach(cleanup);

const upgraded = { schemaVersion: 1, lastSuccessfulVersion: "0.40.0", currentVersion: "0.41.0", change: "upgraded", compatibility: "unverified", binaryChanged: true, requiresRetrust: true };

function workspaceWith(runtimeId: string, available: boolean, entry: Record<string, unknown>, generation = "g1", extra: Record<string, unknown> = {}): WorkspaceView {
  return {
    workspaceId: "ws_a",
    resourceGeneration: generation,
    agents: [],
    runtimeOptions: [{ id: runtimeId, available, reason: available ? undefined : "not_installed" }],
    runtimes: { options: [{ runtimeId, label: runtimeId, ...entry }] },
    conversation: { status: "idle" },
    ...extra,
  } as unknown as WorkspaceView;
}

const agentOn = (runtimeId: string, available: boolean) =>
  ({ agentId: "a1", configRevision: 1, agentEpoch: 1, runtime: { id: runtimeId, available }, identity: { displayName: "Mira" } }) as unknown as AgentRecord;

function mount(runtimeId: string, available: boolean, entry: Record<string, unknown>, extra: Record<string, unknown> = {}) {
  const model = {
    supportsConnectionModels: () => true,
    supportsRuntimePermissions: () => true,
    runtimePlatform: () => ({ writeProtection: "none", permissionTiers: ["controlled"] }),
    listRuntimeModels: vi.fn(async (id: string) => ({ runtimeId: id, source: "documented", revision: 1, models: [], selectedModelId: null, selectedEffort: null })),
    registerLocalRuntime: vi.fn(async () => {}),
  };
  const openSettings = vi.fn();
  const props = { model: model as unknown as WorkspaceModel, agent: agentOn(runtimeId, available), t, phrase: phrasesFor("en"), locale: "en", openSettings };
  const view = render(<ColleagueRuntimeAccess {...props} workspace={workspaceWith(runtimeId, available, entry, "g1", extra)} />);
  const rerender = (generation: string) => view.rerender(<ColleagueRuntimeAccess {...props} workspace={workspaceWith(runtimeId, available, entry, generation)} />);
  return { model, openSettings, rerender };
}

describe("ColleagueRuntimeAccess", () => {
  it("offers Install in Settings once per colleague and generation, next to the official guide", async () => {
    const { openSettings, rerender } = mount("gemini", false, { state: "not_installed", registered: false });
    await settle();
    expect(screen.getByRole("link", { name: "Official installation guide" }).getAttribute("href")).toBe("https://github.com/google-gemini/gemini-cli");
    await user.click(screen.getByRole("button", { name: /Install in Settings/ }));
    expect(openSettings).toHaveBeenCalledWith("runtimes");
    expect(screen.queryByRole("button", { name: /Install in Settings/ })).toBeNull();
    rerender("g2");
    await settle();
    expect(screen.getByRole("button", { name: /Install in Settings/ })).toBeTruthy();
  });

  it("re-enables a separately signed-in engine with this computer's login, and shows its version history", async () => {
    const { model } = mount("codex", true, { state: "detected", registered: true, loginSource: "isolated", fingerprint: "fp-codex", versionStatus: upgraded });
    await settle();
    expect(screen.getByText("CLI version history")).toBeTruthy();
    await user.click(screen.getByRole("button", { name: "Use this computer's login" }));
    expect(screen.getByRole<HTMLInputElement>("radio", { name: /login on this computer/ }).checked).toBe(true);
    await user.click(screen.getByRole("button", { name: "Confirm" }));
    await settle();
    expect(model.registerLocalRuntime).toHaveBeenCalledWith("codex", "fp-codex", "ws_a", "g1", "host");
  });

  it.each([
    [{ taskId: "task_1", permissionTier: "controlled" }, "Current task: Controlled · read only"],
    [{ taskId: "task_1", permissionTier: "full-protected" }, "Current task: Full access with write protection"],
  ])("names the tier the current task runs with (%j)", async (conversation, text) => {
    mount("codex", true, { state: "detected", registered: true, loginSource: "host", fingerprint: "fp-codex" }, { conversation: { state: "idle", ...conversation } });
    await settle();
    expect(screen.getByText(text)).toBeTruthy();
  });

  it("names no current tier without a task", async () => {
    mount("codex", true, { state: "detected", registered: true, loginSource: "host", fingerprint: "fp-codex" }, { conversation: { state: "idle", permissionTier: "controlled" } });
    await settle();
    expect(screen.queryByText(/Current task:/)).toBeNull();
  });

  it("tells how to install an unavailable expansion engine and what it brings along", async () => {
    mount("copilot", false, { state: "not_installed", registered: false });
    await settle();
    expect(screen.getByRole("link", { name: "Installation instructions" }).getAttribute("href")).toBe("https://github.com/github/copilot-cli");
    expect(screen.getAllByText(t("ws.runtimeExpansion.extensionsInherited"))).toHaveLength(1);
    expect(screen.getAllByText(t("ws.runtimeExpansion.unverified"))).toHaveLength(1);
    expect(screen.queryByRole("button", { name: "Use this computer's login" })).toBeNull();
  });
});

describe("ColleagueRuntimeForm", () => {
  // A Core whose Codex file is ready and lists no models.
  const formModel = () =>
    ({
      supportsConnectionModels: () => true,
      supportsRuntimePermissions: () => true,
      runtimePlatform: () => ({ writeProtection: "none", permissionTiers: ["controlled"] }),
      runtimeFormOptions: vi.fn(async () => ({ models: [], defaultModelId: null, selected: null, modelSource: "none", revision: 1, use: "ready", version: "0.41.0", path: "/usr/bin/codex", fingerprint: "fp" })),
    }) as unknown as WorkspaceModel;

  it("shows an engine that is not installed as such, and it cannot be chosen", async () => {
    const workspace = workspaceWith("codex", true, { state: "detected", registered: true, loginSource: "host", fingerprint: "fp" }, "g1", {
      runtimeOptions: [
        { id: "codex", available: true },
        { id: "gemini", available: false, reason: "not_installed" },
      ],
    });
    render(<ColleagueRuntimeForm model={formModel()} workspace={workspace} agent={agentOn("codex", true)} openSettings={vi.fn()} />);
    await settle();
    const gemini = screen.getByRole<HTMLOptionElement>("option", { name: /Gemini CLI/ });
    expect(gemini.textContent).toBe("Gemini CLI · Unavailable (not installed)");
    expect(gemini.disabled).toBe(true);
  });

  it("shows the engine's version history with its installation path", async () => {
    const workspace = workspaceWith("codex", true, { state: "detected", registered: true, loginSource: "host", fingerprint: "fp", versionStatus: upgraded });
    render(<ColleagueRuntimeForm model={formModel()} workspace={workspace} agent={agentOn("codex", true)} openSettings={vi.fn()} />);
    await settle();
    expect(screen.getByText("/usr/bin/codex")).toBeTruthy();
    expect(screen.getByText("CLI version history")).toBeTruthy();
    expect(screen.getByText(t("ws.runtimeVersion.upgraded", { from: "0.40.0", to: "0.41.0" }))).toBeTruthy();
  });
});
