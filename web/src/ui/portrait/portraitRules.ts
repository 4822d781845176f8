// The pure rules behind an agent's portrait: which palette, which initials,
// which avatar may be shown. The same agent must look the same on every
// screen, so everything here is derived from the agent alone.

export interface PortraitPalette {
  readonly accent: string;
  readonly accentAlt: string;
  readonly skin: string;
  readonly hair: string;
  readonly hairAlt: string;
  readonly outfit: string;
  readonly paper: string;
}

const palette = (accent: string, accentAlt: string, skin: string, hair: string, hairAlt: string, outfit: string, paper: string): PortraitPalette =>
  Object.freeze({ accent, accentAlt, skin, hair, hairAlt, outfit, paper });

export const PORTRAIT_PALETTES: readonly PortraitPalette[] = Object.freeze([
  palette("#ff695f", "#f3a36b", "#f3c7a5", "#352624", "#70483e", "#713f3b", "#f8e7cf"),
  palette("#4f9c8f", "#83c5b9", "#dca982", "#262728", "#545052", "#315e5c", "#dff1e8"),
  palette("#d99a32", "#f2c66b", "#f0be92", "#4a2f25", "#8c5b43", "#7c5825", "#fff0c9"),
  palette("#6e88c8", "#9aafe1", "#9f6f55", "#1e2025", "#3f4655", "#3f4d78", "#e3e9fa"),
  palette("#a67bc2", "#cf9ddd", "#edc5ad", "#5a3645", "#9b6176", "#61436f", "#f2e2f5"),
  palette("#d1667b", "#ed9aac", "#7d513e", "#17191b", "#44474d", "#703543", "#f8dfe5"),
  palette("#438db3", "#76bad4", "#e6b995", "#293943", "#52707d", "#28546b", "#dceef5"),
  palette("#7f9a45", "#b2c875", "#c98d68", "#34291f", "#6f5942", "#4d5f2e", "#e8efd6"),
]);

/** The largest inline avatar image, counted on the decoded bytes. */
export const MAX_AVATAR_BYTES = 131_072;

const FNV_OFFSET = 2166136261;
const FNV_PRIME = 16777619;

/** 32-bit FNV-1a over UTF-16 code units, unsigned. */
export function fnv1a(text: string): number {
  let hash = FNV_OFFSET;
  for (let index = 0; index < text.length; index += 1) {
    hash ^= text.charCodeAt(index);
    hash = Math.imul(hash, FNV_PRIME) >>> 0;
  }
  return hash >>> 0;
}

export interface PortraitChoice {
  readonly palette: PortraitPalette;
  readonly paletteIndex: number;
  readonly variant: number;
}

export function portraitChoice(agentRef: string, character?: string): PortraitChoice {
  const hash = fnv1a(`${agentRef}\u0000${character ?? ""}`);
  const paletteIndex = hash % PORTRAIT_PALETTES.length;
  return { palette: PORTRAIT_PALETTES[paletteIndex]!, paletteIndex, variant: (hash >>> 8) % 8 };
}

const AVATAR_PATH = /^\/avatars\/[a-z0-9_./-]+$/i;
const AVATAR_DATA_URL = /^data:image\/(png|jpeg|webp|gif);base64,([a-z0-9+/=]*)$/i;

/** The decoded size of a Base64 text, or null when it is not whole Base64. */
export function base64DecodedSize(base64: string): number | null {
  if (base64.length === 0 || base64.length % 4 !== 0) return null;
  const padding = base64.endsWith("==") ? 2 : base64.endsWith("=") ? 1 : 0;
  return (base64.length / 4) * 3 - padding;
}

/** The avatar when it is one that may be shown: a built-in image path or a small image data URL. */
export function validAvatar(avatar: unknown): string | null {
  if (typeof avatar !== "string") return null;
  if (AVATAR_PATH.test(avatar)) return avatar;
  const data = AVATAR_DATA_URL.exec(avatar);
  if (!data) return null;
  const size = base64DecodedSize(data[2]!);
  return size !== null && size <= MAX_AVATAR_BYTES ? avatar : null;
}

const NAME_BREAKS = /[\s._-]+/u;

// Whole code points, so a name with an emoji or a rare CJK character never
// shows half of a surrogate pair.
const codePoints = (text: string): string[] => Array.from(text);

export function portraitInitials(name: string): string {
  const trimmed = name.trim();
  if (trimmed === "") return "A";
  const parts = trimmed.split(NAME_BREAKS).filter((part) => part !== "");
  const initials =
    parts.length >= 2 ? codePoints(parts[0]!)[0]! + codePoints(parts[1]!)[0]! : codePoints(parts[0] ?? trimmed).slice(0, 2).join("");
  return initials.toUpperCase();
}

const HEX_COLOUR = /^#[0-9a-f]{6}$/i;

export function isHexColour(value: unknown): value is string {
  return typeof value === "string" && HEX_COLOUR.test(value);
}
