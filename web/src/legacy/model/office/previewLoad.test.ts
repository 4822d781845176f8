import { describe, expect, it } from "vitest";
import { EngineRequestError } from "../../engine/errors";
import { loadPresentationPreview, presentationErrorKey, type PreviewClient } from "./previewLoad";

const details = (revisionId: string) => ({ artifact: { artifactId: "a1", title: "Deck", kind: "presentation" }, currentRevision: { revisionId }, content: { sha256: "d", extension: ".kpres" }, project: { slides: [] } });

// The engine's latest revision is "r2"; previews answer the revisions listed, in turn.
function engine(previewRevisions: string[]) {
  const gets: Array<string | undefined> = [];
  const client: PreviewClient = {
    getPresentation: async (_id, revisionId) => {
      gets.push(revisionId);
      return details(revisionId ?? "r2");
    },
    getPresentationPreview: async () => ({ revisionId: previewRevisions.shift(), html: "<p>deck</p>" }),
  };
  return { client, gets };
}

describe("the verified preview load", () => {
  it("answers the exact revision asked when the preview matches", async () => {
    const { client, gets } = engine(["r1"]);
    const loaded = await loadPresentationPreview(client, "a1", "r1");
    expect([loaded.details.revisionId, loaded.preview.html, loaded.recoveredLatest, gets]).toEqual(["r1", "<p>deck</p>", false, ["r1"]]);
  });

  it("retries a preview of another revision with the latest, noting the recovery", async () => {
    const { client, gets } = engine(["other", "r2"]);
    const loaded = await loadPresentationPreview(client, "a1", "r1");
    expect([loaded.details.revisionId, loaded.recoveredLatest, loaded.requestedRevisionId, gets]).toEqual(["r2", true, "r1", ["r1", undefined]]);
  });

  it("gives up after two retries with the revision-changed text", async () => {
    const { client, gets } = engine(["x", "y", "z", "r2"]);
    const failure = await loadPresentationPreview(client, "a1", "r1").catch((error: unknown) => error);
    expect(gets).toEqual(["r1", undefined, undefined]);
    expect(presentationErrorKey(failure)).toBe("presentationRevisionChanged");
  });

  it.each([
    [new EngineRequestError("stale", -32005), "presentationSaveFailed", "presentationRevisionChanged"],
    [new EngineRequestError("boom", -32000), "presentationSaveFailed", "presentationSaveFailed"],
    [new Error("closed"), undefined, "presentationOpenFailed"],
  ])("maps %s with fallback %s to %s", (error, fallback, key) => {
    expect(presentationErrorKey(error, fallback)).toBe(key);
  });
});
