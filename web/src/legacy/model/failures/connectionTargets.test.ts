import { describe, expect, it } from "vitest";
import { acceptsHistory, historyHasNativeImages, resolveConnectionTarget, type HistoryItem } from "./connectionTargets";

describe("historyHasNativeImages", () => {
  const user = (strategy?: string, extra: Partial<HistoryItem> = {}): HistoryItem => ({
    role: "user",
    attachments: [{ kind: "image", ...(strategy === undefined ? {} : { strategy }) }],
    ...extra,
  });
  it.each<[string, HistoryItem[], boolean]>([
    ["strategy native-image", [user("native-image")], true],
    ["strategy absent", [user()], true],
    ["only ocr", [user("ocr")], false],
    ["a pending message", [user("native-image", { pendingId: "p1" })], false],
    ["an assistant image", [{ role: "assistant", attachments: [{ kind: "image" }] }], false],
    ["a file", [{ role: "user", attachments: [{ kind: "file" }] }], false],
  ])("%s", (_, history, expected) => {
    expect(historyHasNativeImages(history)).toBe(expected);
  });
});

describe("resolveConnectionTarget", () => {
  const organization = [{ id: "shared", label: "Company" }];
  const personal = [
    { id: "shared", label: "Mine" },
    { id: "vision", imageInput: "supported" },
  ];
  it.each([
    ["shared", "organization"],
    ["vision", "personal"],
    ["missing", null],
    ["", null],
  ])("%j resolves to %s", (id, kind) => {
    expect(resolveConnectionTarget(id, organization, personal)?.kind ?? null).toBe(kind);
  });

  it("accepts a target for native images only with supported image input", () => {
    const vision = resolveConnectionTarget("vision", organization, personal)!;
    const plain = resolveConnectionTarget("shared", organization, personal)!;
    expect([acceptsHistory(vision, true), acceptsHistory(plain, true), acceptsHistory(plain, false)]).toEqual([true, false, true]);
  });
});
