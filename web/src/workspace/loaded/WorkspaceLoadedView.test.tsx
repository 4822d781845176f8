// @vitest-environment happy-dom
import { act } from "react";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { loadCatalogues } from "../../i18n/catalogues";
import { createTranslator } from "../../i18n/translator";
import { renderDom, textOf, type Rendered } from "../../testing/renderDom";
import { WorkspaceModel } from "../model/WorkspaceModel";
import { FakeCoreClient, flush } from "../testing/fakeCoreClient";
import { WS } from "../testing/runRecords";
import { AG_2, conversation, directory, view } from "../testing/workspaceRecords";
import { WorkspaceLoadedView } from "./WorkspaceLoadedView";

let rendered: Rendered | null = null;
beforeAll(() => loadCatalogues("en", ["ws"]));
afterEach(async () => {
  await rendered?.unmount();
  rendered = null;
});

async function loadedModel() {
  const client = new FakeCoreClient();
  client.handlers.set("workspace.list", () => directory());
  client.handlers.set("workspace.select", () => view());
  const model = new WorkspaceModel(client, { syntheticOnly: false, executionMode: "workspace" });
  await model.selectWorkspace(WS);
  return { client, model };
}

describe("WorkspaceLoadedView", () => {
  it("shows the Workspace name, its colleagues and the conversation, and switches colleagues", async () => {
    const { client, model } = await loadedModel();
    const t = createTranslator("en");
    rendered = await renderDom(<WorkspaceLoadedView model={model} root="/home/me/ws" t={t} notice={null} onReconnect={() => {}} />);
    const container = rendered.container;
    expect(textOf(container.querySelector("h1"))).toBe("Studio");
    const colleagues = [...container.querySelectorAll(".workspace-roster button")];
    expect(colleagues.map(textOf)).toEqual(["Tavo", "Mira", "Jun"]);
    expect(colleagues[0]?.getAttribute("aria-current")).toBe("true");
    expect([...container.querySelectorAll(".workspace-message")].map(textOf)).toEqual([
      "Draft the launch note",
      "Here is a first draft.",
    ]);

    client.handlers.set("workspace.agent.select", () =>
      view({ selectedAgentId: AG_2, conversation: conversation({ history: [{ role: "user", content: "Check the figures" }] }) }),
    );
    await act(async () => {
      (colleagues[1] as HTMLButtonElement).click();
      await flush();
    });
    expect(container.querySelectorAll(".workspace-roster button")[1]?.getAttribute("aria-current")).toBe("true");
    expect([...container.querySelectorAll(".workspace-message")].map(textOf)).toEqual(["Check the figures"]);
  });

  it("shows the disconnected notice with a Reconnect button", async () => {
    const { model } = await loadedModel();
    const onReconnect = vi.fn();
    rendered = await renderDom(
      <WorkspaceLoadedView model={model} root="" t={createTranslator("en")} notice="ws.disconnected" onReconnect={onReconnect} />,
    );
    const notice = rendered.container.querySelector("[role=alert]")!;
    expect(textOf(notice.querySelector("span"))).toBe(
      "Core disconnected. History and files are retained; tasks will not restart automatically.",
    );
    expect(textOf(notice.querySelector("button"))).toBe("Reconnect");
    notice.querySelector("button")!.click();
    expect(onReconnect).toHaveBeenCalledTimes(1);
  });
});
