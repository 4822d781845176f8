// Draws a talent blueprint's portrait as SVG. It follows the portrait rules
// the app itself uses for the same agent ("talent:" + id and the character
// give the palette and the variant; the blueprint's accent replaces the
// palette's), so a hired agent's generated picture and its drawn fallback
// share their colours. Everything comes from the blueprint: the same record
// always gives the same drawing.

import { fnv1a, portraitChoice, type PortraitPalette } from "../src/ui/portrait/portraitRules.ts";

export interface PortraitSubject {
  readonly id: string;
  readonly character: string;
  readonly accent: string;
}

export const PORTRAIT_SIZE = 192;

const INK = "#2a2220";

interface Colours extends PortraitPalette {
  readonly accent: string;
}

// Two-tone backgrounds, one per variant, echoing the drawn fallback's.
const BACKGROUNDS: readonly ((c: Colours) => string)[] = [
  (c) => `<path d="M0 0H192V192Z" fill="${c.accentAlt}"/>`,
  (c) => `<path d="M0 0H192L0 192Z" fill="${c.accentAlt}"/>`,
  (c) => `<circle cx="58" cy="58" r="120" fill="${c.paper}"/><circle cx="170" cy="170" r="70" fill="${c.accentAlt}"/>`,
  (c) => `<rect x="96" width="96" height="192" fill="${c.accentAlt}"/>`,
  (c) => `<rect y="125" width="192" height="67" fill="${c.accentAlt}"/>`,
  (c) => `<circle cx="150" cy="40" r="62" fill="${c.accentAlt}"/>`,
  (c) => `<path d="M192 60V192H60Z" fill="${c.accent}" opacity="0.55"/>`,
  (c) => `<circle cx="96" cy="96" r="88" fill="none" stroke="${c.accentAlt}" stroke-width="10"/>`,
];

// Hair drawn behind the head (long hair, buns) and over it (the top and fringe).
const HAIR: readonly { readonly back: string; readonly front: string }[] = [
  { back: "", front: `<path d="M60 82C58 50 78 38 98 38C120 38 136 52 132 82C124 66 110 60 96 62C82 60 68 66 60 82Z"/>` },
  { back: "", front: `<path d="M58 86C54 48 80 36 100 38C124 40 138 56 134 86C130 70 120 58 104 56C96 66 76 72 58 86Z"/>` },
  {
    back: `<circle cx="96" cy="34" r="17"/>`,
    front: `<path d="M60 84C58 52 76 42 96 42C118 42 136 54 132 84C126 64 112 56 96 56C80 56 66 64 60 84Z"/>`,
  },
  {
    back: `<path d="M56 80C54 44 80 34 98 34C120 34 140 48 138 82L142 150H52Z"/>`,
    front: `<path d="M60 86C58 52 78 42 98 42C120 42 136 56 132 86C118 74 102 62 92 56C84 68 72 78 60 86Z"/>`,
  },
  {
    back: `<circle cx="64" cy="70" r="16"/><circle cx="128" cy="70" r="16"/>`,
    front: `<circle cx="70" cy="54" r="16"/><circle cx="90" cy="44" r="17"/><circle cx="110" cy="45" r="17"/><circle cx="126" cy="56" r="15"/>`,
  },
  { back: "", front: `<path d="M62 74C64 52 80 44 96 44C114 44 128 52 130 74C120 64 108 60 96 60C84 60 72 64 62 74Z"/>` },
  {
    back: `<path d="M126 60C150 70 152 110 140 132C138 110 132 92 124 80Z"/>`,
    front: `<path d="M60 84C58 50 80 40 98 40C120 40 136 54 132 84C124 68 112 58 98 58C84 58 68 68 60 84Z"/>`,
  },
  {
    back: `<path d="M58 80C56 46 80 36 96 36C116 36 138 46 136 80L134 120H58Z"/>`,
    front: `<path d="M60 84C60 52 78 42 96 42C116 42 134 52 132 84L126 70H66Z"/>`,
  },
];

// What the accent colour is worn as, so portraits sharing a variant still differ.
const ACCESSORIES: readonly ((c: Colours) => string)[] = [
  (c) => `<path d="M80 150L96 176L112 150Z" fill="${c.accent}"/>`,
  (c) => `<rect x="74" y="148" width="44" height="12" rx="6" fill="${c.accent}"/>`,
  (c) =>
    `<g fill="none" stroke="${c.accent}" stroke-width="4"><circle cx="82" cy="92" r="10"/><circle cx="110" cy="92" r="10"/><path d="M92 92H100"/></g>` +
    `<path d="M80 150L96 176L112 150Z" fill="${c.accent}"/>`,
  (c) =>
    `<path d="M60 88C60 56 132 56 132 88" fill="none" stroke="${c.accent}" stroke-width="6"/>` +
    `<rect x="52" y="82" width="12" height="20" rx="5" fill="${c.accent}"/><rect x="128" y="82" width="12" height="20" rx="5" fill="${c.accent}"/>`,
  (c) => `<circle cx="124" cy="172" r="9" fill="${c.accent}"/><rect x="82" y="150" width="28" height="8" rx="4" fill="${c.accent}"/>`,
  (c) => `<path d="M66 150Q96 170 126 150L122 162Q96 180 70 162Z" fill="${c.accent}"/>`,
];

function colours(subject: PortraitSubject): { readonly colours: Colours; readonly variant: number; readonly accessory: number } {
  const { palette, variant } = portraitChoice(`talent:${subject.id}`, subject.character);
  const accessory = (fnv1a(`talent:${subject.id}\u0000${subject.character}`) >>> 16) % ACCESSORIES.length;
  return { colours: { ...palette, accent: subject.accent }, variant, accessory };
}

export function talentPortraitSvg(subject: PortraitSubject): string {
  const { colours: c, variant, accessory } = colours(subject);
  const hair = HAIR[variant]!;
  return [
    `<svg xmlns="http://www.w3.org/2000/svg" width="${PORTRAIT_SIZE}" height="${PORTRAIT_SIZE}" viewBox="0 0 192 192">`,
    `<rect width="192" height="192" fill="${c.paper}"/>`,
    BACKGROUNDS[variant]!(c),
    `<g fill="${c.hair}">${hair.back}</g>`,
    `<path d="M28 192C28 160 54 142 96 142C138 142 164 160 164 192Z" fill="${c.outfit}"/>`,
    `<rect x="84" y="112" width="24" height="36" rx="10" fill="${c.skin}"/>`,
    `<circle cx="61" cy="92" r="8" fill="${c.skin}"/><circle cx="131" cy="92" r="8" fill="${c.skin}"/>`,
    `<ellipse cx="96" cy="88" rx="35" ry="39" fill="${c.skin}"/>`,
    `<g fill="${c.hair}">${hair.front}</g>`,
    `<g fill="none" stroke="${c.hairAlt}" stroke-width="4" stroke-linecap="round"><path d="M74 78L88 76"/><path d="M104 76L118 78"/></g>`,
    `<circle cx="82" cy="92" r="4.5" fill="${INK}"/><circle cx="110" cy="92" r="4.5" fill="${INK}"/>`,
    `<circle cx="74" cy="106" r="6" fill="${c.accentAlt}" opacity="0.6"/><circle cx="118" cy="106" r="6" fill="${c.accentAlt}" opacity="0.6"/>`,
    `<path d="M86 110Q96 118 106 110" fill="none" stroke="${INK}" stroke-width="3.5" stroke-linecap="round"/>`,
    ACCESSORIES[accessory]!(c),
    `</svg>`,
  ].join("");
}
