// Editing a presentation document. Every edit copies the whole document and
// keeps the fields the editor does not know, so the engine gets back exactly
// what it sent plus the change.

import { isObject, type JsonObject } from "../../../lib/json";

export const BLOCK_TYPES = ["heading", "text", "list", "metric", "table", "chart", "quote", "callout", "compare", "timeline", "flow", "diagram", "columns", "group", "image"] as const;
export type BlockType = (typeof BLOCK_TYPES)[number];
export const THEMES = ["editorial", "midnight", "signal", "calm"] as const;
export const TEMPLATES = ["pitch", "report", "technical", "visual"] as const;
export const MAX_BLOCKS = 6;
const CHART_TYPES = ["bar", "line", "area", "pie", "doughnut"];
export const TEXT_TYPES: readonly string[] = ["heading", "text", "quote", "callout"];

export interface Block extends JsonObject {
  id: string;
  type: string;
  literal: unknown;
}
export interface Slide extends JsonObject {
  id: string;
  takeawayTitle: string;
  claim: string;
  blocks: Block[];
}
export interface Deck extends JsonObject {
  slides: Slide[];
}

let counter = 0;
/** A new id: the prefix, the time in base 36 and a counter for the page's life. */
export function newId(prefix: string, now: number = Date.now()): string {
  counter += 1;
  return `${prefix}-${now.toString(36)}-${counter.toString(36)}`;
}

/** What a block gets when its type is chosen. */
export function literalFor(type: string): unknown {
  switch (type) {
    case "list":
      return ["First point", "Second point"];
    case "metric":
      return { label: "Metric", value: 0 };
    case "table":
      return { headers: ["Column"], rows: [["Value"]] };
    case "chart":
      return { chartType: "bar", title: "Chart title", categories: ["A", "B", "C"], series: [{ name: "Series 1", values: [1, 2, 3] }] };
    case "compare":
      return { left: "Before", right: "After" };
    case "timeline":
    case "flow":
      return { items: ["First", "Next"] };
    case "image":
      return { alt: "Image placeholder" };
    case "diagram":
    case "columns":
    case "group":
      return { items: ["Content"] };
    default:
      return "New content";
  }
}

const text = (value: unknown) => (typeof value === "string" ? value : "");

/** The document as the editor reads it; unknown members stay as they are. */
export function readDeck(project: JsonObject): Deck {
  const slides = (Array.isArray(project.slides) ? project.slides : []).filter(isObject).map((slide) => ({
    ...slide,
    id: text(slide.id),
    takeawayTitle: text(slide.takeawayTitle),
    claim: text(slide.claim),
    blocks: (Array.isArray(slide.blocks) ? slide.blocks : []).filter(isObject).map((block) => ({ ...block, id: text(block.id), type: text(block.type), literal: block.literal })),
  }));
  return { ...structuredClone(project), slides: structuredClone(slides) };
}

const presetOf = <T extends string>(value: unknown, allowed: readonly T[]): T => {
  const preset = isObject(value) ? value.preset : undefined;
  return allowed.includes(preset as T) ? (preset as T) : (allowed[0] as T);
};
export const themeOf = (deck: JsonObject) => presetOf(deck.theme, THEMES);
export const templateOf = (deck: JsonObject) => presetOf(deck.template, TEMPLATES);

/** Picks a preset while keeping the other members of `theme` or `template`. */
export function withPreset(deck: Deck, key: "theme" | "template", preset: string): Deck {
  const current = isObject(deck[key]) ? (deck[key] as JsonObject) : {};
  return { ...deck, [key]: { ...current, preset } };
}

const withSlides = (deck: Deck, slides: Slide[]): Deck => ({ ...deck, slides });

export function addSlide(deck: Deck, after: number): { deck: Deck; index: number } {
  const slide: Slide = {
    id: newId("slide"),
    takeawayTitle: "New slide",
    claim: "State the evidence-backed claim for this slide.",
    blocks: [
      { id: newId("heading"), type: "heading", literal: "New slide" },
      { id: newId("text"), type: "text", literal: "Add the supporting evidence and next action." },
    ],
  };
  const slides = [...deck.slides];
  slides.splice(after + 1, 0, slide);
  return { deck: withSlides(deck, slides), index: after + 1 };
}

export function duplicateSlide(deck: Deck, index: number): { deck: Deck; index: number } {
  const original = deck.slides[index];
  if (!original) return { deck, index };
  const source = structuredClone(original);
  const copy: Slide = { ...source, id: newId("slide"), takeawayTitle: `${source.takeawayTitle} · Copy`, blocks: source.blocks.map((block) => ({ ...block, id: newId(block.type || "block") })) };
  const slides = [...deck.slides];
  slides.splice(index + 1, 0, copy);
  return { deck: withSlides(deck, slides), index: index + 1 };
}

/** Removes a slide unless it is the last one; the selection stays at the same place, or the end. */
export function deleteSlide(deck: Deck, index: number): { deck: Deck; index: number } {
  if (deck.slides.length <= 1) return { deck, index };
  const slides = deck.slides.filter((_, at) => at !== index);
  return { deck: withSlides(deck, slides), index: Math.min(index, slides.length - 1) };
}

export function moveSlide(deck: Deck, index: number, step: -1 | 1): { deck: Deck; index: number } {
  const target = index + step;
  if (target < 0 || target >= deck.slides.length) return { deck, index };
  const slides = [...deck.slides];
  [slides[index], slides[target]] = [slides[target] as Slide, slides[index] as Slide];
  return { deck: withSlides(deck, slides), index: target };
}

export function updateSlide(deck: Deck, index: number, change: Partial<Slide>): Deck {
  return withSlides(deck, deck.slides.map((slide, at) => (at === index ? { ...slide, ...change } : slide)));
}

export function addBlock(deck: Deck, index: number): { deck: Deck; block: number } {
  const slide = deck.slides[index];
  if (!slide) return { deck, block: 0 };
  if (slide.blocks.length >= MAX_BLOCKS) return { deck, block: slide.blocks.length - 1 };
  const blocks = [...slide.blocks, { id: newId("text"), type: "text", literal: literalFor("text") }];
  return { deck: updateSlide(deck, index, { blocks }), block: blocks.length - 1 };
}

export function deleteBlock(deck: Deck, index: number, block: number): { deck: Deck; block: number } {
  const slide = deck.slides[index];
  if (!slide || slide.blocks.length <= 1) return { deck, block };
  const blocks = slide.blocks.filter((_, at) => at !== block);
  return { deck: updateSlide(deck, index, { blocks }), block: Math.min(block, blocks.length - 1) };
}

export function updateBlock(deck: Deck, index: number, block: number, change: Partial<Block>): Deck {
  const blocks = (deck.slides[index]?.blocks ?? []).map((entry, at) => (at === block ? { ...entry, ...change } : entry));
  return updateSlide(deck, index, { blocks });
}

/** Choosing a type replaces the literal with the new type's own. */
export const changeBlockType = (deck: Deck, index: number, block: number, type: string): Deck => updateBlock(deck, index, block, { type, literal: literalFor(type) });

/** One item per line, trimmed, empty lines dropped. */
export const linesToList = (value: string): string[] =>
  value
    .split("\n")
    .map((line) => line.trim())
    .filter((line) => line !== "");

export interface Chart {
  chartType: string;
  title: string;
  categories: string[];
  series: Array<{ name: string; values: number[] }>;
}

const numbers = (value: unknown, limit: number): number[] => (Array.isArray(value) ? value.filter((entry): entry is number => typeof entry === "number" && Number.isFinite(entry)).slice(0, limit) : []);

/** A chart literal read leniently, as older and hand-written decks spell it. */
export function readChart(literal: unknown): Chart {
  const record = isObject(literal) ? literal : {};
  const type = text(record.chartType) || text(record.type);
  let series = (Array.isArray(record.series) ? record.series : [])
    .slice(0, 8)
    .map((entry, at) => {
      const item = isObject(entry) ? entry : {};
      return { name: text(item.name) || text(item.title) || `Series ${at + 1}`, values: numbers(item.values, 32) };
    });
  if (series.length === 0 && Array.isArray(record.values)) series = [{ name: text(record.name) || "Series 1", values: numbers(record.values, 32) }];
  if (series.length === 0) series = [{ name: "Series 1", values: [1, 2, 3] }];
  const categories = (Array.isArray(record.categories) ? record.categories : Array.isArray(record.labels) ? record.labels : []).map(String).slice(0, 32);
  const longest = Math.max(...series.map((entry) => entry.values.length));
  while (categories.length < longest) categories.push(String(categories.length + 1));
  return { chartType: CHART_TYPES.includes(type) ? type : "bar", title: text(record.title), categories, series };
}

/** Chart values as typed: split at line breaks or commas, finite numbers only, at most 12. */
export const parseValues = (value: string): number[] =>
  value
    .split(/[\n,]/)
    .map((part) => part.trim())
    .filter((part) => part !== "")
    .map(Number)
    .filter(Number.isFinite)
    .slice(0, 12);
