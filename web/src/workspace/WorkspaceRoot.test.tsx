// @vitest-environment happy-dom
import { afterEach, beforeAll, beforeEach, describe, expect, it } from "vitest";
import { act, StrictMode } from "react";
import { loadCatalogues } from "../i18n/catalogues";
import { installNativeMock, type NativeMock } from "../testing/nativeMock";
import { renderDom, settle, textOf, waitFor, type Rendered } from "../testing/renderDom";
import WorkspaceRoot from "./WorkspaceRoot";

let mock: NativeMock;
let rendered: Rendered | null = null;

beforeAll(() => loadCatalogues("en", ["ws"]));
beforeEach(() => {
  mock = installNativeMock();
});
afterEach(async () => {
  await rendered?.unmount();
  rendered = null;
  mock.remove();
});

const attemptLine = () => textOf(rendered!.container.querySelector(".workspace-boot-attempt"));

describe("WorkspaceRoot", () => {
  it("asks for the connection with the interface language and shows a native failure", async () => {
    mock.script("workspace_connection", { reject: "Cannot start Workspace Core" });
    rendered = await renderDom(<WorkspaceRoot />);
    await waitFor(() => (attemptLine().includes("CORE_START_FAILED") ? true : null));
    expect(mock.calls.find((call) => call.command === "workspace_connection")?.args).toEqual({ clientLocale: "en" });
    expect(attemptLine()).toBe("Connection attempt 1 · CORE_START_FAILED");

    mock.script("workspace_connection", { reject: "Existing Workspace engine cannot be safely attached" });
    await act(async () => rendered!.container.querySelector("button")!.click());
    await waitFor(() => (attemptLine().includes("CORE_ATTACHMENT_REFUSED") ? true : null));
    expect(attemptLine()).toBe("Connection attempt 2 · CORE_ATTACHMENT_REFUSED");
    expect(mock.commands().filter((command) => command === "workspace_connection")).toHaveLength(2);
  });

  it("connects once under development's double effects", async () => {
    mock.script("workspace_connection", { reject: "Workspace startup worker unavailable" });
    rendered = await renderDom(
      <StrictMode>
        <WorkspaceRoot />
      </StrictMode>,
    );
    await waitFor(() => (attemptLine().includes("CORE_WORKER_UNAVAILABLE") ? true : null));
    expect(attemptLine()).toBe("Connection attempt 1 · CORE_WORKER_UNAVAILABLE");
    expect(mock.commands().filter((command) => command === "workspace_connection")).toHaveLength(1);
  });

  it("ends in the lab failure in lab mode", async () => {
    rendered = await renderDom(<WorkspaceRoot mode="lab" />);
    await settle();
    expect(mock.commands()).toContain("workspace_dev_connection");
    expect(textOf(rendered.container.querySelector("[role=status]"))).toBe(
      "Start the dedicated isolated workspace acceptance command to connect.",
    );
    expect(attemptLine()).toBe("Connection attempt 1 · CORE_CONNECT_FAILED");
  });
});
