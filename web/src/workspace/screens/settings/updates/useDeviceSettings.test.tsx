// @vitest-environment happy-dom
import { cleanup, renderHook, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { installNativeMock, type NativeMock } from "../../../../testing/nativeMock";
import type { WorkspaceModel } from "../../../model/WorkspaceModel";
import { useDesktopUpdateWiring } from "./useDeviceSettings";

let mock: NativeMock;
beforeEach(() => {
  mock = installNativeMock();
});
afterEach(() => {
  cleanup();
  mock.remove();
});

const info = (isolatedCandidate: boolean) => ({ arch: "x86_64", channel: "stable", desktop: "1.2.1", engine: "1.2.0", isolatedCandidate });
const updateModel = () => ({ preferences: vi.fn(async () => ({ theme: "system", revision: 1 })) }) as unknown as WorkspaceModel & { preferences: ReturnType<typeof vi.fn> };

describe("the desktop update wiring", () => {
  it.each([
    [false, 1],
    [true, 0],
  ])("an isolated candidate (%s) starts the controller %i times", async (isolated, starts) => {
    mock.script("desktop_update_info", { answer: info(isolated) });
    const model = updateModel();
    const { result } = renderHook(() => useDesktopUpdateWiring(model, true));
    await waitFor(() => expect(result.current.info).toMatchObject({ isolatedCandidate: isolated }));
    await waitFor(() => expect(model.preferences).toHaveBeenCalledTimes(starts));
  });

  it("builds nothing outside the production mode", () => {
    const { result } = renderHook(() => useDesktopUpdateWiring(updateModel(), false));
    expect(result.current).toEqual({ updates: null, info: null });
  });
});
