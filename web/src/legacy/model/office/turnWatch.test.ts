import { describe, expect, it, vi } from "vitest";
import { PRESENTATION_MEDIA_TYPE } from "./officeRecords";
import { TurnWatch, type TurnWatchHost } from "./turnWatch";

const START = Date.parse("2026-03-01T10:00:00Z");

function setup(failing = false) {
  const client = {
    listArtifacts: vi.fn(async () => {
      if (failing) throw new Error("closed");
      return { artifacts: [{ artifactId: "a", title: "Deck", kind: "presentation", extension: ".kpres", mediaType: PRESENTATION_MEDIA_TYPE, updatedAt: new Date(START + 1000).toISOString(), currentRevisionId: "r-new" }] };
    }),
    listArtifactRevisions: async () => ({ revisions: [{ revisionId: "r-new", taskRunId: "s1", createdAt: new Date(START + 1000).toISOString() }] }),
  };
  const host: TurnWatchHost = { client: () => client, knownRevisions: () => new Set(["r-old"]), now: () => START, found: vi.fn() };
  return { watch: new TurnWatch(host), host, client };
}

describe("the turn watch", () => {
  it("opens the deck an unannounced turn wrote, once the turn ends", async () => {
    const { watch, host } = setup();
    watch.observe({ method: "event.turn_start", sessionId: "s1" });
    expect(watch.observe({ method: "event.text", sessionId: "s1" })).toBeNull();
    await watch.observe({ method: "event.turn_end", sessionId: "s1" });
    expect(host.found).toHaveBeenCalledWith("s1", { artifactId: "a", revisionId: "r-new", title: "Deck" });
  });

  it.each([
    ["a turn that offered a surface", [{ method: "event.turn_start", sessionId: "s1" }, { method: "event.surface", sessionId: "s1" }]],
    ["a turn whose start was not seen", []],
    ["another conversation's turn", [{ method: "event.turn_start", sessionId: "s2" }]],
  ])("asks nothing after %s", async (_, events) => {
    const { watch, client } = setup();
    for (const event of events) watch.observe(event);
    expect(watch.observe({ method: "event.turn_end", sessionId: "s1" })).toBeNull();
    expect(client.listArtifacts).not.toHaveBeenCalled();
  });

  it("ignores a failed detection", async () => {
    const { watch, host } = setup(true);
    watch.observe({ method: "event.turn_start", sessionId: "s1" });
    await expect(watch.observe({ method: "event.turn_end", sessionId: "s1" })).resolves.toBeUndefined();
    expect(host.found).not.toHaveBeenCalled();
  });
});
