// The model picker's list: which entries a typed text offers, and where the
// floating list goes in the viewport.

export const LIST_EDGE_PX = 8;
export const LIST_GAP_PX = 5;
export const LIST_MIN_BELOW_PX = 160;
export const LIST_MAX_HEIGHT_PX = 248;
export const LIST_MIN_HEIGHT_PX = 96;

export function matchingOptions(options: readonly string[], text: string, value: string, display: (id: string) => string): string[] {
  const unique = [...new Set(options)];
  const typed = text.trim().toLowerCase();
  if (typed === "" || typed === value.trim().toLowerCase()) return unique;
  return unique.filter((id) => id.toLowerCase().includes(typed) || display(id).toLowerCase().includes(typed));
}

/** The custom entry a typed text adds, or null when it equals an option. */
export function customEntry(options: readonly string[], text: string, allowCustom: boolean): string | null {
  const typed = text.trim();
  if (!allowCustom || typed === "" || options.some((id) => id.toLowerCase() === typed.toLowerCase())) return null;
  return typed;
}

export interface FieldBox {
  readonly top: number;
  readonly bottom: number;
  readonly left: number;
  readonly width: number;
}

export interface ListPlacement {
  readonly top: number;
  readonly left: number;
  readonly width: number;
  readonly maxHeight: number;
  readonly above: boolean;
}

export function placeList(field: FieldBox, viewport: { width: number; height: number }): ListPlacement {
  const below = viewport.height - LIST_EDGE_PX - (field.bottom + LIST_GAP_PX);
  const aboveSpace = field.top - LIST_GAP_PX - LIST_EDGE_PX;
  const above = below < LIST_MIN_BELOW_PX && aboveSpace > below;
  const room = above ? aboveSpace : below;
  const maxHeight = Math.max(LIST_MIN_HEIGHT_PX, Math.min(LIST_MAX_HEIGHT_PX, room));
  const width = Math.min(field.width, viewport.width - 2 * LIST_EDGE_PX);
  const left = Math.min(Math.max(LIST_EDGE_PX, field.left), viewport.width - LIST_EDGE_PX - width);
  const top = above ? Math.max(LIST_EDGE_PX, field.top - LIST_GAP_PX - maxHeight) : field.bottom + LIST_GAP_PX;
  return { top, left, width, maxHeight, above };
}

/** The next active entry with wrap-around; -1 before the first move. */
export function stepActive(active: number, count: number, step: 1 | -1): number {
  if (count === 0) return -1;
  if (active < 0) return step === 1 ? 0 : count - 1;
  return (active + step + count) % count;
}
