// Compiled Workspace Core messages: a message is a list of parts, each a list
// whose first element names its kind.

import type { CoreMessage, CoreMessageChoices, CoreMessagePart, CoreMessageValues, DateTimeStyle } from "./catalogues/coreMessage";
import { dateTimeFormat, numberFormat, pluralRules } from "./intlFormats";

export type { CoreMessage, CoreMessageChoices, CoreMessagePart, CoreMessageValues, DateTimeStyle } from "./catalogues/coreMessage";

interface RenderContext {
  readonly language: string;
  readonly values: CoreMessageValues;
  /** The number of the innermost plural branch being rendered. */
  readonly pound: number | null;
}

function formatNumber(language: string, value: number, style?: string): string {
  return numberFormat(language, style === "integer" ? { maximumFractionDigits: 0 } : undefined).format(value);
}

function formatDateTime(language: string, kind: "date" | "time", value: string | number, style?: DateTimeStyle): string {
  const moment = new Date(value);
  if (Number.isNaN(moment.getTime())) return String(value);
  const chosen = style ?? "medium";
  return dateTimeFormat(language, kind === "date" ? { dateStyle: chosen } : { timeStyle: chosen }).format(moment);
}

function pluralBranch(
  language: string,
  type: Intl.PluralRuleType,
  value: number,
  choices: CoreMessageChoices,
): CoreMessage | undefined {
  const exact = Object.keys(choices).find((choice) => choice.startsWith("=") && Number(choice.slice(1)) === value);
  if (exact !== undefined) return choices[exact];
  const category = pluralRules(language, { type }).select(value);
  return Object.hasOwn(choices, category) ? choices[category] : choices.other;
}

function renderParts(parts: CoreMessage, context: RenderContext): string {
  return parts.map((part) => renderPart(part, context)).join("");
}

function renderPart(part: CoreMessagePart, context: RenderContext): string {
  const { language, values } = context;
  switch (part[0]) {
    case "text":
      return part[1];
    case "pound":
      return context.pound === null ? "#" : formatNumber(language, context.pound);
  }
  const value = values[part[1]];
  if (value === undefined) return "";
  switch (part[0]) {
    case "arg":
      return String(value);
    case "number":
      return formatNumber(language, Number(value), part[2]);
    case "date":
    case "time":
      return formatDateTime(language, part[0], value, part[2]);
    case "select": {
      const choices = part[2];
      const key = String(value);
      const branch = Object.hasOwn(choices, key) ? choices[key] : choices.other;
      return branch ? renderParts(branch, context) : "";
    }
    case "plural":
    case "selectordinal": {
      const count = Number(value);
      const type = part[0] === "plural" ? "cardinal" : "ordinal";
      const branch = pluralBranch(language, type, count, part[2]);
      return branch ? renderParts(branch, { ...context, pound: count }) : "";
    }
  }
}

/** Renders already-checked values; the language picks number, date and plural rules. */
export function renderCoreMessage(parts: CoreMessage, language: string, values: CoreMessageValues = {}): string {
  return renderParts(parts, { language, values, pound: null });
}
