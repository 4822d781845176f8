import { afterEach, describe, expect, it, vi } from "vitest";
import { DESKTOP_UNAVAILABLE_MESSAGE, invoke, isDesktopShell } from "./bridge";

function installMarker(invokeImpl: (command: string, args?: Record<string, unknown>) => Promise<unknown>) {
  const spy = vi.fn(invokeImpl);
  globalThis.__TAVO_DESKTOP__ = Object.freeze({
    invoke: spy,
    transformCallback: () => 1,
    unregisterCallback: () => {},
    deliver: () => {},
  });
  return spy;
}

afterEach(() => {
  delete globalThis.__TAVO_DESKTOP__;
});

describe("isDesktopShell", () => {
  it.each([
    ["no marker", undefined, false],
    ["null marker", null, false],
    ["marker without invoke", {}, false],
    ["invoke that is not a function", { invoke: "invoke" }, false],
    ["marker with invoke", Object.freeze({ invoke: async () => null }), true],
  ])("%s", (_name, marker, expected) => {
    (globalThis as { __TAVO_DESKTOP__?: unknown }).__TAVO_DESKTOP__ = marker;
    expect(isDesktopShell()).toBe(expected);
  });
});

describe("invoke", () => {
  it("forwards the command and its arguments and resolves with the answer", async () => {
    const spy = installMarker(async () => ({ port: 4100 }));
    await expect(invoke("workspace_connection", { clientLocale: "en" })).resolves.toEqual({ port: 4100 });
    expect(spy).toHaveBeenCalledExactlyOnceWith("workspace_connection", { clientLocale: "en" });
  });

  it.each([
    ["a string rejection", () => Promise.reject("Invalid explicit legacy-entry switch"), "Invalid explicit legacy-entry switch"],
    ["an Error rejection", () => Promise.reject(new Error("engine is gone")), "engine is gone"],
    ["a synchronous throw", () => { throw new TypeError("bad args"); }, "bad args"],
    ["a non-string rejection", () => Promise.reject(42), "42"],
  ])("rejects with a bare message string on %s", async (_name, impl, message) => {
    installMarker(impl as () => Promise<unknown>);
    await expect(invoke("renderer_ready")).rejects.toBe(message);
  });

  it("rejects with a message string outside the desktop app", async () => {
    await expect(invoke("renderer_ready")).rejects.toBe(DESKTOP_UNAVAILABLE_MESSAGE);
  });
});
