// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { installNativeMock, type NativeMock } from "../testing/nativeMock";
import { settle } from "../testing/renderDom";
import { startWorkspaceConnection } from "./workspaceConnection";

let mock: NativeMock;
beforeEach(() => {
  mock = installNativeMock();
});
afterEach(() => mock.remove());

describe("startWorkspaceConnection", () => {
  it("takes the first attempt's request as sent and asks again for each reconnect", async () => {
    const controller = startWorkspaceConnection("workspace", Promise.reject("Cannot start Workspace Core"));
    await settle();
    expect(controller.getSnapshot()).toMatchObject({ phase: "failed", attempt: 1, diagnostic: "CORE_START_FAILED" });
    expect(mock.commands()).toEqual([]);

    mock.script("workspace_connection", { reject: "Workspace startup worker unavailable" });
    await controller.start();
    expect(controller.getSnapshot()).toMatchObject({ phase: "failed", attempt: 2, diagnostic: "CORE_WORKER_UNAVAILABLE" });
    expect(mock.calls).toEqual([{ command: "workspace_connection", args: { clientLocale: "en" } }]);
    controller.stop();
  });
});
