import { describe, expect, it, vi } from "vitest";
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
  const root = deferred<{ default: typeof WorkspaceRoot }>();
  const controller = { stop: vi.fn() } as unknown as WorkspaceConnectionController;
  const started: string[] = [];
  const modules: InterfaceModules = {
    workspaceConnection: async () => ({
      startWorkspaceConnection: (mode) => (started.push(mode), controller),
    }),
    workspaceRoot: () => root.promise,
    legacyEntry: async () => ({ default: LegacyEntry }),
  };
  return { modules, root, controller, started };
}

const flush = () => new Promise((resolve) => setTimeout(resolve, 0));

describe("openInterface", () => {
  it.each(["workspace", "lab"] as const)("starts the %s connection while the screens still load and hands it to the root", async (mode) => {
    const { modules, root, controller, started } = fakeModules();
    const opening = openInterface(mode, () => true, modules);
    await flush();
    expect(started).toEqual([mode]);

    root.resolve({ default: WorkspaceRoot });
    const { element } = (await opening)!;
    expect(element.type).toBe(WorkspaceRoot);
    expect(element.props).toEqual({ mode, connection: controller });
    expect(controller.stop).not.toHaveBeenCalled();
  });

  it("stops the started connection when the screens cannot load", async () => {
    const { modules, root, controller } = fakeModules();
    const opening = openInterface("workspace", () => true, modules);
    const failure = new TypeError("Importing a module script failed.");
    root.reject(failure);
    await expect(opening).rejects.toBe(failure);
    await flush();
    expect(controller.stop).toHaveBeenCalledOnce();
  });

  it("starts no connection once the interface is no longer wanted", async () => {
    const { modules, root, started } = fakeModules();
    let wanted = true;
    const opening = openInterface("workspace", () => wanted, modules);
    wanted = false;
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
  });
});
