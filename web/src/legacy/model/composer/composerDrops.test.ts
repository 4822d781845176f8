import { describe, expect, it } from "vitest";
import { makeAttachment, type DraftAttachment } from "./attachments";
import { ComposerDropTarget } from "./composerDrops";

function target(options: { readOnly?: boolean } = {}) {
  let selected: string | null = "s1";
  const added: Array<[string, string[]]> = [];
  let release: (value: DraftAttachment[]) => void = () => {};
  const classified: string[][] = [];
  const drops = new ComposerDropTarget({
    selected: () => selected,
    writable: () => !options.readOnly,
    classify: (paths) => {
      classified.push([...paths]);
      return new Promise((resolve) => (release = resolve));
    },
    add: (sessionId, attachments) => added.push([sessionId, attachments.map((entry) => entry.name)]),
  });
  return { drops, added, classified, select: (id: string | null) => (selected = id), release: (names: string[]) => release(names.map((name) => makeAttachment(`/x/${name}`, "file", name))) };
}

describe("dropping files on the composer", () => {
  it("highlights while files hover and adds the classified drop to the conversation", async () => {
    const { drops, added, release } = target();
    await drops.handle({ kind: "over", paths: ["/x/a"] });
    expect(drops.getSnapshot().highlighted).toBe(true);
    const done = drops.handle({ kind: "drop", paths: ["/x/a"] });
    expect(drops.getSnapshot().highlighted).toBe(false);
    release(["a"]);
    await done;
    expect(added).toEqual([["s1", ["a"]]]);
  });

  it("neither highlights nor adds in a read-only conversation", async () => {
    const { drops, added, classified } = target({ readOnly: true });
    await drops.handle({ kind: "enter", paths: ["/x/a"] });
    await drops.handle({ kind: "drop", paths: ["/x/a"] });
    expect([drops.getSnapshot().highlighted, added, classified]).toEqual([false, [], []]);
  });

  it("ignores a drop while one is classified, and adds nothing when the person moved on", async () => {
    const { drops, added, classified, select, release } = target();
    const first = drops.handle({ kind: "drop", paths: ["/x/a"] });
    await drops.handle({ kind: "drop", paths: ["/x/b"] });
    select("s2");
    release(["a"]);
    await first;
    expect([classified, added]).toEqual([[["/x/a"]], []]);
  });
});
