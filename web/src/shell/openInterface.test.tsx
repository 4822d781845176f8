// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { installNativeMock, type NativeMock } from "../testing/nativeMock";
import type { WorkspaceConnectionController } from "../workspace/model/connection/WorkspaceConnectionController";
import { openInterface, type InterfaceModules } from "./openInterface";

function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (error: unknown) => void;
  const promise = new Promise<T>((ok, fail) => ((resolve = ok), (reject = fail)));
  return { promise, resolve, reject };
}

const WorkspaceRoot = () => null;
const LegacyEntry = () => null;

function fakeModules() {
  const connectionModule = deferred<void>();
  const root = deferred<{ default: typeof WorkspaceRoot }>();
  const controller = { stop: vi.fn() } as unknown as WorkspaceConnectionController;
  const started: { mode: string; sent: Promise<unknown> }[] = [];
  const modules: InterfaceModules = {
    workspaceConnection: async () => {
      await connectionModule.promise;
      return { startWorkspaceConnection: (mode, sent) => (started.push({ mode, sent }), controller) };
    },
    workspaceRoot: () => root.promise,
    legacyEntry: async () => ({ default: LegacyEntry }),
  };
  return { modules, connectionModule, root, controller, started };
}

const flush = () => new Promise((resolve) => setTimeout(resolve, 0));

let mock: NativeMock;
beforeEach(() => {
  mock = installNativeMock();
});
afterEach(() => mock.remove());

describe("openInterface", () => {
  it.each([
    ["workspace", "workspace_connection"],
    ["lab", "workspace_dev_connection"],
  ] as const)("asks for the %s engine at once and hands the started connection to the root", async (mode, command) => {
    mock.script(command, { hold: true });
    const { modules, connectionModule, root, controller, started } = fakeModules();
    const opening = openInterface(mode, () => true, modules);
    // Before either module has loaded.
    expect(mock.commands()).toEqual([command]);

    connectionModule.resolve();
    await flush();
    expect(started.map((start) => start.mode)).toEqual([mode]);
    mock.release(command, { answer: "record" });
    await expect(started[0]!.sent).resolves.toBe("record");

    root.resolve({ default: WorkspaceRoot });
    const { element } = (await opening)!;
    expect(element.type).toBe(WorkspaceRoot);
    expect(element.props).toEqual({ mode, connection: controller });
    expect(controller.stop).not.toHaveBeenCalled();
  });

  it("stops the started connection when the screens cannot load", async () => {
    const { modules, connectionModule, root, controller } = fakeModules();
    const opening = openInterface("workspace", () => true, modules);
    connectionModule.resolve();
    const failure = new TypeError("Importing a module script failed.");
    root.reject(failure);
    await expect(opening).rejects.toBe(failure);
    await flush();
    expect(controller.stop).toHaveBeenCalledOnce();
  });

  it("starts no connection once the interface is no longer wanted", async () => {
    const { modules, connectionModule, root, started } = fakeModules();
    let wanted = true;
    const opening = openInterface("workspace", () => wanted, modules);
    wanted = false;
    connectionModule.resolve();
    root.resolve({ default: WorkspaceRoot });
    expect(await opening).toBeNull();
    expect(started).toEqual([]);
  });

  it("opens the older interface without touching the Workspace's modules", async () => {
    const { modules, started } = fakeModules();
    const spy = vi.spyOn(modules, "workspaceRoot");
    const { element } = (await openInterface("legacy", () => true, modules))!;
    expect(element.type).toBe(LegacyEntry);
    expect(started).toEqual([]);
    expect(spy).not.toHaveBeenCalled();
    expect(mock.commands()).toEqual([]);
  });
});
