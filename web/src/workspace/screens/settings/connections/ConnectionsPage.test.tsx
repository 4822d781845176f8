// @vitest-environment happy-dom
import { cleanup, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { loadCatalogues } from "../../../../i18n/catalogues";
import { settle } from "../../../../testing/renderDom";
import { INITIAL_MODEL_VIEW, type WorkspaceModelView } from "../../../model/modelView";
import type { WorkspaceModel } from "../../../model/WorkspaceModel";
import { ConnectionsPage } from "./ConnectionsPage";

const user = userEvent.setup();

beforeAll(() => loadCatalogues("en", ["ws"]));
afterEach(cleanup);

function viewWith(connections: Record<string, unknown>): WorkspaceModelView {
  const workspace = { workspaceId: "ws_a", resourceGeneration: "g1", label: "Studio", agents: [], connections: { revision: 4, defaultConnectionId: null, connections: [], ...connections } };
  return { ...INITIAL_MODEL_VIEW, workspaceId: "ws_a", workspace: workspace as never };
}

async function open(connections: Record<string, unknown>, saved = true, legacy: unknown[] = []) {
  const model = {
    legacyConnections: vi.fn(async () => legacy),
    configureConnection: vi.fn(async () => saved),
    retryConnectionMigration: vi.fn(async () => {}),
  };
  const onDirty = vi.fn();
  render(<ConnectionsPage model={model as unknown as WorkspaceModel} view={viewWith(connections)} onDirty={onDirty} />);
  await settle();
  return { model, onDirty };
}

describe("ConnectionsPage", () => {
  it("opens an empty workspace on the form, which marks a draft only once typed in", async () => {
    const { onDirty } = await open({});
    expect(screen.getByLabelText("Connection name")).toBeTruthy();
    expect(onDirty).not.toHaveBeenCalledWith(true);
    await user.type(screen.getByLabelText("Connection name"), "G");
    expect(onDirty).toHaveBeenLastCalledWith(true);
  });

  it("sends the key once and keeps it nowhere afterwards, even when the save is not confirmed", async () => {
    const { model } = await open({}, false);
    await user.type(screen.getByLabelText("Connection name"), "Gateway");
    await user.type(screen.getByLabelText("Base URL"), "https://models.example/v1");
    await user.type(screen.getByLabelText("Model ID"), "large");
    await user.type(screen.getByLabelText("API Key"), "sk-typed");
    await user.click(screen.getByRole("button", { name: "Save workspace connection" }));
    await settle();
    expect(model.configureConnection).toHaveBeenCalledTimes(1);
    expect(model.configureConnection).toHaveBeenCalledWith({ label: "Gateway", provider: "openai", baseURL: "https://models.example/v1", defaultModel: "large", apiKey: "sk-typed" });
    expect(screen.getByLabelText<HTMLInputElement>("API Key").value).toBe("");
    expect(screen.getByLabelText<HTMLInputElement>("Connection name").value).toBe("Gateway");
    expect(document.body.innerHTML).not.toContain("sk-typed");
  });

  it("says why Save stays off while the Base URL is not a web address", async () => {
    await open({});
    await user.type(screen.getByLabelText("Connection name"), "Gateway");
    await user.type(screen.getByLabelText("Model ID"), "large");
    await user.type(screen.getByLabelText("API Key"), "sk-typed");
    await user.type(screen.getByLabelText("Base URL"), "models.example/v1");
    expect(screen.getByRole("alert").textContent).toBe("Enter a web address that starts with https:// or http://.");
    expect(screen.getByRole<HTMLButtonElement>("button", { name: "Save workspace connection" }).disabled).toBe(true);
    await user.clear(screen.getByLabelText("Base URL"));
    await user.type(screen.getByLabelText("Base URL"), "https://models.example/v1");
    expect(screen.queryByRole("alert")).toBeNull();
    expect(screen.getByRole<HTMLButtonElement>("button", { name: "Save workspace connection" }).disabled).toBe(false);
  });

  it("offers no import of an older connection the workspace already has", async () => {
    const older = (id: string, defaultModel: string) => ({ id, label: id, provider: "openai", baseURL: "https://api.example.test/v1", defaultModel, keySaved: true });
    const imported = { id: "c1", label: "Renamed", provider: "openai", baseURL: "https://api.example.test/v1/", defaultModel: "gpt-legacy", status: "active", keySaved: true };
    await open({ defaultConnectionId: "c1", connections: [imported] }, true, [older("legacy-a", "gpt-legacy"), older("legacy-b", "gpt-other")]);
    const [first, second] = screen.getAllByRole("listitem").filter((item) => item.getAttribute("aria-label")?.startsWith("legacy-"));
    expect(first!.textContent).toContain("Already in this workspace");
    expect(first!.querySelector("button")).toBeNull();
    expect(second!.querySelector("button")?.textContent).toBe("Import this connection");
  });

  it("a pending migration of a recovered store shows its alert, no retry and no form", async () => {
    await open({ migrationPending: true, recovered: true, connections: [{ id: "c1", label: "Old", status: "active", keySaved: false }] });
    expect(screen.getByRole("alert").textContent).toContain("Connection upgrade pending");
    expect(screen.queryByRole("button", { name: /Confirm storing|retry upgrade/ })).toBeNull();
    expect(screen.queryByLabelText("Connection name")).toBeNull();
  });

  it("retries a pending migration with the loaded revision and approval", async () => {
    const { model } = await open({ migrationPending: true, connections: [{ id: "c1", label: "Old", status: "active", keySaved: false }] });
    await user.click(screen.getByRole("button", { name: "Confirm storing 1 connection in the system keyring for “Studio”" }));
    await settle();
    expect(model.retryConnectionMigration).toHaveBeenCalledWith(4);
  });
});
