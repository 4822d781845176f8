// @vitest-environment happy-dom
import { act } from "react";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { loadCatalogues } from "../../../i18n/catalogues";
import { loadCoreMessages } from "../../../i18n/core-messages";
import { loadLegacyDictionary } from "../../../i18n/legacy-dictionary";
import { installNativeMock, type NativeMock } from "../../../testing/nativeMock";
import { renderDom, settle, textOf, type Rendered } from "../../../testing/renderDom";
import { CAPABILITY } from "../../core/capabilities";
import { WorkspaceModel } from "../../model/WorkspaceModel";
import { FakeCoreClient, flush } from "../../testing/fakeCoreClient";
import { AG, WS } from "../../testing/runRecords";
import { AG_2, AG_3, WS_2, agent, conversation, directory, view } from "../../testing/workspaceRecords";
import type { SettingsSlotProps } from "../shared/slotProps";
import { MAIN_SLOTS } from "./slots";
import { WorkspaceScreen } from "./WorkspaceScreen";

let rendered: Rendered | null = null;
let mock: NativeMock;
beforeAll(async () => {
  await loadCatalogues("en", ["ws", "vg", "common"]);
  await loadCoreMessages("en");
  await loadLegacyDictionary("en");
});
beforeEach(() => {
  mock = installNativeMock();
  history.replaceState(null, "", "/");
});
afterEach(async () => {
  await rendered?.unmount();
  rendered = null;
  mock.remove();
});

async function loadedModel(change: Record<string, unknown> = {}, capabilities: readonly string[] = []) {
  const client = new FakeCoreClient();
  for (const name of capabilities) client.capabilities.add(name);
  client.handlers.set("workspace.list", () => directory());
  client.handlers.set("workspace.select", () => view(change));
  const model = new WorkspaceModel(client, { syntheticOnly: false, executionMode: "workspace" });
  await model.selectWorkspace(WS);
  return { client, model };
}

async function renderScreen(model: WorkspaceModel, disconnected = "", onReconnect = () => {}) {
  rendered = await renderDom(
    <WorkspaceScreen model={model} root="/home/me/ws" mode="workspace" disconnected={disconnected} onReconnect={onReconnect} />,
  );
  await settle();
  return rendered.container;
}

const click = (element: Element | null | undefined) =>
  act(async () => {
    (element as HTMLElement).click();
    await flush();
  });

describe("WorkspaceScreen", () => {
  it("shows the selected agent in the header, the roster and the conversation, and switches colleagues", async () => {
    const { client, model } = await loadedModel();
    const container = await renderScreen(model);
    const screen = container.querySelector(".main-screen")!;
    expect(screen.getAttribute("data-workspace-mode")).toBe("workspace");
    expect(screen.getAttribute("lang")).toBe("en");
    expect(textOf(container.querySelector(".main-title"))).toBe("Tavo");
    expect(textOf(container.querySelector(".main-subtitle"))).toBe("Orchestrator · codex");
    expect(textOf(container.querySelector(".main-sidebar-name"))).toBe("Studio");
    const colleagues = [...container.querySelectorAll(".roster-row")];
    // Colleagues without activity are listed by name.
    expect([...container.querySelectorAll(".roster-row-name")].map(textOf)).toEqual(["Tavo", "Jun", "Mira"]);
    expect([...container.querySelectorAll("[data-find-bubble]")].map(textOf)).toEqual(["Draft the launch note", "Here is a first draft."]);

    client.handlers.set("workspace.agent.select", () =>
      view({ selectedAgentId: AG_2, conversation: conversation({ history: [{ role: "user", content: "Check the figures" }] }) }),
    );
    await click(colleagues[2]);
    await settle();
    expect(textOf(container.querySelector(".main-title"))).toBe("Mira");
    expect(textOf(container.querySelector(".main-subtitle"))).toBe("Colleague · codex");
    expect([...container.querySelectorAll("[data-find-bubble]")].map(textOf)).toEqual(["Check the figures"]);
  });

  it("keeps the conversation while disconnected and offers Retry Now", async () => {
    const { model } = await loadedModel();
    const onReconnect = vi.fn();
    const container = await renderScreen(model, "lost", onReconnect);
    const banner = container.querySelector(".main-banner-offline")!;
    expect(textOf(banner.querySelector("span"))).toBe("Connection lost. Retrying… Your draft is kept; send once connected.");
    await click(banner.querySelector("button"));
    expect(onReconnect).toHaveBeenCalledTimes(1);
    expect(container.querySelectorAll("[data-find-bubble]")).toHaveLength(2);
  });

  it("shows the connect card without a connection and the hello card for an empty history", async () => {
    const unconnected = await loadedModel({ connections: { revision: 1, defaultConnectionId: null, connections: [] } });
    let container = await renderScreen(unconnected.model);
    expect(textOf(container.querySelector(".main-connect-card h2"))).toBe("Connect a model to chat with Tavo.");
    expect(textOf(container.querySelector(".main-connect-card p"))).toBe("Add a connection for this workspace in Settings.");
    await rendered!.unmount();

    const empty = await loadedModel({ conversation: conversation({ history: [] }) });
    container = await renderScreen(empty.model);
    expect(textOf(container.querySelector(".main-hello-card h2"))).toBe("What shall we get done today?");
    await click(container.querySelectorAll(".main-chip")[1]);
    expect(empty.model.getSnapshot().draft).toBe("What is everyone working on?");
  });

  it("exports the conversation through the save dialog and reports the outcome", async () => {
    const { model } = await loadedModel();
    const container = await renderScreen(model);
    mock.script("workspace_export_conversation", [{ answer: true }, { answer: false }, { reject: "Cannot save file" }]);
    const exportOnce = async () => {
      await click(container.querySelector(".main-header .main-more-button"));
      const item = [...container.querySelectorAll(".main-header [role=menuitem]")].find((button) => textOf(button) === "Export Conversation…");
      await click(item);
      await settle();
      return textOf(container.querySelector(".toast-text"));
    };
    expect(await exportOnce()).toBe("Conversation exported.");
    const call = mock.calls.find((entry) => entry.command === "workspace_export_conversation");
    expect(call?.args).toEqual({ text: "# Tavo\n\n### You\n\nDraft the launch note\n\n---\n\n### Tavo\n\nHere is a first draft.\n" });
    await click(container.querySelector(".toast-close"));
    expect(await exportOnce()).toBe("");
    expect(await exportOnce()).toBe("Couldn’t export. Retry.");
  });

  it("reads the route from the fragment and writes it back without new history entries", async () => {
    history.replaceState(null, "", "/#colleagues");
    const { model } = await loadedModel();
    const container = await renderScreen(model);
    expect(textOf(container.querySelector(".main-title"))).toBe("Colleagues");
    expect(textOf(container.querySelector(".main-subtitle"))).toBe("A workspace starts with you and Tavo.");
    await click(container.querySelectorAll(".roster-row")[0]);
    await settle();
    expect(location.hash).toBe("");
    expect(textOf(container.querySelector(".main-title"))).toBe("Tavo");
    expect(textOf(container.querySelector(".main-subtitle"))).toBe("Orchestrator · codex");
  });

  it.each([
    { state: "active", buttons: ["New Session", "Manage"] },
    { state: "archived", buttons: [] },
  ])("offers New Session and Manage in the header only for a conversation that can go on ($state colleague)", async ({ state, buttons }) => {
    const native = conversation({ nativeSession: { runtimeId: "codex", revision: 1, lastResetRequestId: null } });
    const agents = [agent(AG, "Tavo", "main"), { ...agent(AG_2, "Mira"), state }, agent(AG_3, "Jun")];
    const { model } = await loadedModel({ selectedAgentId: AG_2, agents, conversation: native }, [CAPABILITY.nativeSession]);
    const container = await renderScreen(model);
    expect(textOf(container.querySelector(".main-title"))).toBe("Mira");
    const labels = [...container.querySelectorAll(".main-header-actions > button")].map((button) => button.getAttribute("aria-label"));
    expect(labels.filter((label) => label === "New Session" || label === "Manage")).toEqual(buttons);
    await act(async () => {
      window.dispatchEvent(new KeyboardEvent("keydown", { key: "i", ctrlKey: true }));
      await flush();
    });
    expect(container.querySelector(".main-screen")?.getAttribute("data-right-pane")).toBe(buttons.length > 0 ? "inspector" : "none");
  });

  it("offers a new session in the roster menu without naming a shortcut the screen does not handle", async () => {
    const native = conversation({ nativeSession: { runtimeId: "codex", revision: 1, lastResetRequestId: null } });
    const { model } = await loadedModel({ conversation: native }, [CAPABILITY.nativeSession]);
    const container = await renderScreen(model);
    await act(async () => {
      container.querySelector(".roster-main")!.dispatchEvent(new MouseEvent("contextmenu", { bubbles: true, clientX: 20, clientY: 20 }));
      await flush();
    });
    const newSession = container.querySelector(".roster-menu-item[data-item=newSession]");
    expect(textOf(newSession)).toBe("New Session");
    expect(newSession?.querySelector(".roster-menu-hint")).toBeNull();
  });

  it("starts a skill from settings in the chosen Workspace's main conversation", async () => {
    const { client, model } = await loadedModel();
    client.handlers.set("workspace.select", (params) => view({ workspaceId: params.workspaceId }));
    const Settings = ({ createSkill, onClose }: SettingsSlotProps) => (
      <div className="stub-settings">
        <button type="button" className="stub-skill" onClick={() => createSkill(WS_2)} />
        <button type="button" className="stub-close" onClick={onClose} />
      </div>
    );
    rendered = await renderDom(
      <WorkspaceScreen
        model={model}
        root="/r"
        mode="workspace"
        disconnected=""
        onReconnect={() => {}}
        slots={{ ...MAIN_SLOTS, Settings }}
      />,
    );
    await settle();
    const container = rendered.container;
    await click(container.querySelector(".main-header [aria-label=Settings]"));
    expect(container.querySelector(".stub-settings")).not.toBeNull();
    expect(container.querySelector(".main-column")?.hasAttribute("inert")).toBe(true);
    await click(container.querySelector(".stub-skill"));
    await settle();
    expect(model.getSnapshot().workspaceId).toBe(WS_2);
    expect(model.getSnapshot().draft).toMatch(/^I want to create a reusable Tavo skill\./);
    expect(container.querySelector(".stub-settings")).toBeNull();
    expect(container.querySelector(".main-column")?.hasAttribute("inert")).toBe(false);
  });
});

