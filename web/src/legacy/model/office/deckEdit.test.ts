import { describe, expect, it } from "vitest";
import { addBlock, addSlide, changeBlockType, deleteBlock, deleteSlide, duplicateSlide, linesToList, literalFor, moveSlide, newId, parseValues, readChart, readDeck, themeOf, updateSlide, withPreset } from "./deckEdit";

const project = {
  title: "Plan",
  extra: { kept: true },
  template: { preset: "report", accent: "#f00" },
  slides: [
    { id: "s1", takeawayTitle: "One", claim: "c1", custom: 1, blocks: [{ id: "b1", type: "text", literal: "x" }] },
    { id: "s2", takeawayTitle: "Two", claim: "c2", blocks: [{ id: "b2", type: "list", literal: ["a"] }, { id: "b3", type: "text", literal: "y" }] },
  ],
};

describe("deck editing", () => {
  it("makes ids from the prefix, the time in base 36 and a counter", () => {
    const [first, second] = [newId("slide", 36 ** 3), newId("chart", 36 ** 3)];
    expect(first).toMatch(/^slide-1000-[0-9a-z]+$/);
    expect(parseInt(second.split("-")[2]!, 36)).toBe(parseInt(first.split("-")[2]!, 36) + 1);
  });

  it("keeps unknown members and sends no theme until one is picked", () => {
    const edited = updateSlide(readDeck(project), 0, { claim: "new" });
    expect(edited).not.toHaveProperty("theme");
    expect(themeOf(edited)).toBe("editorial");
    expect([edited.extra, edited.slides[0]!.custom, project.slides[0]!.claim]).toEqual([{ kept: true }, 1, "c1"]);
    expect(withPreset(edited, "template", "visual").template).toEqual({ preset: "visual", accent: "#f00" });
    expect(withPreset(edited, "theme", "calm").theme).toEqual({ preset: "calm" });
  });

  it("adds, duplicates, moves and deletes slides, always keeping one", () => {
    let { deck, index } = addSlide(readDeck(project), 0);
    expect([index, deck.slides[1]!.takeawayTitle, deck.slides[1]!.blocks.map((b) => b.type)]).toEqual([1, "New slide", ["heading", "text"]]);
    ({ deck, index } = duplicateSlide(deck, 2));
    expect(deck.slides[3]!.takeawayTitle).toBe("Two · Copy");
    expect(deck.slides[3]!.id).not.toBe("s2");
    expect(deck.slides[3]!.blocks.map((b) => b.id)).not.toContain("b2");
    expect(deck.slides[3]!.blocks.map((b) => b.id)).not.toContain("b3");
    ({ deck, index } = moveSlide(deck, 3, -1));
    expect([index, deck.slides.map((s) => s.takeawayTitle)]).toEqual([2, ["One", "New slide", "Two · Copy", "Two"]]);
    ({ deck, index } = deleteSlide(deck, 3));
    expect([index, deck.slides.length]).toEqual([2, 3]);
    let single = readDeck({ slides: [project.slides[0]] });
    single = deleteSlide(single, 0).deck;
    expect(single.slides).toHaveLength(1);
  });

  it("stops at six blocks and keeps the last block", () => {
    let deck = readDeck(project);
    for (let i = 0; i < 8; i += 1) deck = addBlock(deck, 0).deck;
    expect(deck.slides[0]!.blocks).toHaveLength(6);
    expect(deck.slides[0]!.blocks[5]!).toMatchObject({ type: "text", literal: "New content" });
    const lone = readDeck({ slides: [project.slides[0]] });
    expect(deleteBlock(lone, 0, 0).deck.slides[0]!.blocks).toHaveLength(1);
    expect(deleteBlock(readDeck(project), 1, 1)).toMatchObject({ block: 0 });
  });

  it.each([
    ["heading", "New content"],
    ["quote", "New content"],
    ["list", ["First point", "Second point"]],
    ["metric", { label: "Metric", value: 0 }],
    ["table", { headers: ["Column"], rows: [["Value"]] }],
    ["chart", { chartType: "bar", title: "Chart title", categories: ["A", "B", "C"], series: [{ name: "Series 1", values: [1, 2, 3] }] }],
    ["compare", { left: "Before", right: "After" }],
    ["flow", { items: ["First", "Next"] }],
    ["image", { alt: "Image placeholder" }],
    ["columns", { items: ["Content"] }],
  ])("a block turned into %s gets its own literal", (type, literal) => {
    expect(literalFor(type)).toEqual(literal);
    expect(changeBlockType(readDeck(project), 0, 0, type).slides[0]!.blocks[0]!).toMatchObject({ id: "b1", type, literal });
  });

  it.each([
    ["type and labels", { type: "pie", labels: ["x"], values: [4, 5], name: "Sales" }, { chartType: "pie", categories: ["x", "2"], series: [{ name: "Sales", values: [4, 5] }] }],
    ["unknown type, titled series", { chartType: "radar", series: [{ title: "T", values: [1, "2", Infinity] }, {}] }, { chartType: "bar", categories: ["1"], series: [{ name: "T", values: [1] }, { name: "Series 2", values: [] }] }],
    ["nothing", null, { chartType: "bar", categories: ["1", "2", "3"], series: [{ name: "Series 1", values: [1, 2, 3] }] }],
  ])("reads a chart leniently: %s", (_, literal, expected) => {
    expect(readChart(literal)).toMatchObject(expected);
  });

  it("reads lists one per line and chart values at lines or commas", () => {
    expect(linesToList("  a \n\n b\n  ")).toEqual(["a", "b"]);
    expect(parseValues("1, 2\nx\n3.5,,1e400")).toEqual([1, 2, 3.5]);
    expect(parseValues(Array.from({ length: 20 }, (_, i) => i).join(","))).toHaveLength(12);
  });
});
