// The mirror's dark terminal look. The font list ends in the generic
// monospace face, which is what Linux desktops resolve.

export const TERMINAL_FONT = "\"SFMono-Regular\", \"SF Mono\", Menlo, Monaco, Consolas, monospace";

export const TERMINAL_THEME = {
  background: "#090d0b",
  foreground: "#d9f5e5",
  cursor: "#72dda0",
  cursorAccent: "#090d0b",
  selectionBackground: "#335b48aa",
  black: "#111713",
  brightBlack: "#627068",
  red: "#ef786c",
  brightRed: "#ff9b8f",
  green: "#67d493",
  brightGreen: "#93e9b2",
  yellow: "#dfbd72",
  brightYellow: "#f3d88c",
  blue: "#78a9d1",
  brightBlue: "#9cc8ea",
  magenta: "#bc8ccc",
  brightMagenta: "#d8aae6",
  cyan: "#75bfc0",
  brightCyan: "#9bdddc",
  white: "#d7dfda",
  brightWhite: "#f4fff8",
} as const;
