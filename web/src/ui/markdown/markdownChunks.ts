// Long Markdown is parsed a piece at a time. WebKit's regular-expression
// engine runs the parser's rules in its interpreter, and each rule then
// costs time in proportion to all the text still ahead of it, so one long
// message would block the window for a minute. Pieces end only where a new
// top-level block starts anyway, so the HTML is the same as for one parse.

const TARGET_CHUNK = 8 * 1024;
const FENCE = /^ {0,3}(`{3,}|~{3,})/;
const CONTINUES_BLOCK = /^(?:[ \t]|[*+-][ \t]|\d{1,9}[.)][ \t]|\|)/;
// A reference definition may be used anywhere in the message.
const LINK_DEFINITION = /^ {0,3}\[[^\]\n]+\]:/m;

export function markdownChunks(text: string, target = TARGET_CHUNK): string[] {
  if (text.length <= target || LINK_DEFINITION.test(text)) return [text];
  const lines = text.split("\n");
  const chunks: string[] = [];
  let start = 0;
  let offset = 0;
  let fence: string | null = null;
  let previousBlank = false;
  for (const line of lines) {
    const blank = line.trim() === "";
    const canCut = fence === null && previousBlank && !blank && !CONTINUES_BLOCK.test(line);
    if (canCut && offset - start >= target) {
      chunks.push(text.slice(start, offset));
      start = offset;
    }
    const marker = FENCE.exec(line)?.[1];
    if (marker) {
      if (fence === null) fence = marker;
      else if (marker[0] === fence[0] && marker.length >= fence.length && line.trim() === marker) fence = null;
    }
    previousBlank = blank;
    offset += line.length + 1;
  }
  chunks.push(text.slice(start));
  return chunks;
}
