import { describe, expect, it, vi } from "vitest";
import { applyUpdateSequence, type StagedUpdate } from "./applyUpdateSequence";

describe("applyUpdateSequence", () => {
  it("retires, installs and restarts, and skips the install on a second attempt after a failed restart", async () => {
    const order: string[] = [];
    const staged: StagedUpdate = { version: "1.3.0", phase: "downloaded", install: vi.fn(async () => void order.push("install")) };
    const restart = vi.fn(async () => {
      order.push("restart");
      if (order.filter((step) => step === "restart").length === 1) throw new Error("restart failed");
    });
    const steps = { retireEngine: async () => void order.push("retire"), restart };

    await expect(applyUpdateSequence(staged, steps)).rejects.toThrow("restart failed");
    expect(staged.phase).toBe("installed");
    await applyUpdateSequence(staged, steps);
    expect(order).toEqual(["retire", "install", "restart", "retire", "restart"]);
  });

  it("installs nothing when the engine could not be retired", async () => {
    const staged: StagedUpdate = { version: "1.3.0", phase: "downloaded", install: vi.fn(async () => {}) };
    await expect(
      applyUpdateSequence(staged, { retireEngine: () => Promise.reject(new Error("busy")), restart: async () => {} }),
    ).rejects.toThrow("busy");
    expect(staged.install).not.toHaveBeenCalled();
    expect(staged.phase).toBe("downloaded");
  });
});
