// Random Markdown documents for the equivalence test: every kind of block and
// inline mark, nested and indented at random, with stray marker characters
// mixed in so the rules meet their edge cases. The same seed gives the same
// document.

type Random = () => number;

/** A small seeded generator (mulberry32). */
export function seededRandom(seed: number): Random {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const pick = <T>(random: Random, items: readonly T[]): T => items[Math.floor(random() * items.length)]!;
const count = (random: Random, low: number, high: number) => low + Math.floor(random() * (high - low + 1));
const chance = (random: Random, p: number) => random() < p;
const repeat = (random: Random, low: number, high: number, make: () => string, joiner = "") =>
  Array.from({ length: count(random, low, high) }, make).join(joiner);

const WORDS = ["build", "queue", "cache", "retry", "path", "módulo", "数据", "naïve", "x", "API", "v2", "a_b", "foo*bar", "end."];
const STRAYS = ["*", "_", "~", "`", "[", "]", "(", ")", "<", ">", "!", "#", "&", "\\", "|", "-", "=", "+", ":", ".", "'", '"', "@", "/", " ", "\t", "\n"];
const URLS = ["https://example.test/a_(b)", "http://x.test?q=1&r=2", "/tmp/shot.png", "docs/NOTES.MD", "mailto:a@b.test", "javascript:alert(1)", "<https://a.test/x y>", ""];
const HTML_TAGS = ["div", "details", "span", "pre", "script", "style", "textarea", "table", "p", "my-tag", "b", "a", "img", "video", "section"];

function inline(random: Random): string {
  const word = () => pick(random, WORDS);
  const text = () => repeat(random, 1, 3, word, " ");
  const url = () => pick(random, URLS);
  const title = () => pick(random, ["", ' "t"', " 'q'", " (p)"]);
  const marks: Array<() => string> = [
    word,
    word,
    word,
    () => `*${text()}*`,
    () => `**${text()}**`,
    () => `_${text()}_`,
    () => `__${text()}__`,
    () => `***${text()}***`,
    () => `~~${text()}~~`,
    () => `~${text()}~`,
    () => `\`${text()}\``,
    () => `\`\`${word()}\`${word()}\`\``,
    () => `[${text()}](${url()}${title()})`,
    () => `![${text()}](${url()}${title()})`,
    () => `[${text()}][${pick(random, ["ref", "Ref", "missing", ""])}]`,
    () => `[${pick(random, ["ref", "REF", "nope"])}]`,
    () => `<${pick(random, ["https://auto.test/x", "a@b.test", "mailto:c@d.test", "not a link"])}>`,
    () => pick(random, ["https://www.example.test/path?x=1.", "www.example.test", "user@example.test", "ftp://f.test/x)"]),
    () => `\\${pick(random, STRAYS)}`,
    () => pick(random, ["&amp;", "&copy;", "&#35;", "&#x26;", "&bogus;", "&#0;"]),
    () => `<${pick(random, HTML_TAGS)}${pick(random, ["", ' class="c"', " onclick='x()'", " data-x=1"])}>`,
    () => `</${pick(random, HTML_TAGS)}>`,
    () => "<!-- note -->",
    () => pick(random, ["  \n", "\\\n", "\n"]),
    () => pick(random, STRAYS) + pick(random, STRAYS),
    () => pick(random, ["“quoted”", "—", "…", "(paren)", "a*b*c", "snake_case_name", "2*3*4"]),
  ];
  return repeat(random, 1, 8, () => pick(random, marks)(), pick(random, [" ", " ", "", "\n"]));
}

const indent = (random: Random) => pick(random, ["", "", "", " ", "  ", "   ", "    ", "\t"]);
const blank = (random: Random) => pick(random, ["", "", " ", "\t", "   "]);

function block(random: Random, depth: number): string {
  const blocks: Array<() => string> = [
    () => inline(random),
    () => `${inline(random)}\n${inline(random)}`,
    () => `${indent(random)}${"#".repeat(count(random, 1, 7))}${pick(random, [" ", "\t", ""])}${inline(random)}${pick(random, ["", " ##", " #", "#"])}`,
    () => `${inline(random)}\n${indent(random)}${pick(random, ["=", "-"]).repeat(count(random, 1, 5))}${pick(random, ["", " ", "\t", " x"])}`,
    () => {
      const mark = pick(random, ["-", "*", "_"]);
      const marks = () => (chance(random, 0.8) ? mark : pick(random, ["-", "*", "_", "="]));
      return `${indent(random)}${repeat(random, 2, 6, () => marks() + pick(random, ["", "", " ", "\t"]))}${pick(random, ["", "", " ", "x"])}`;
    },
    () => {
      const marker = pick(random, ["-", "*", "+", "1.", "2)", "10.", "0."]);
      const loose = chance(random, 0.3);
      return repeat(
        random,
        1,
        4,
        () => {
          const lead = `${pick(random, ["", " ", "  "])}${marker}${pick(random, [" ", "  ", "\t", "     "])}`;
          const task = pick(random, ["", "", "[ ] ", "[x] ", "[X]"]);
          let item = `${lead}${task}${inline(random)}`;
          if (chance(random, 0.3)) item += `\n${" ".repeat(lead.length)}${inline(random)}`;
          if (chance(random, 0.2)) item += `\n${inline(random)}`;
          if (depth < 3 && chance(random, 0.3)) {
            item += `\n${block(random, depth + 1)
              .split("\n")
              .map((line) => " ".repeat(pick(random, [lead.length, lead.length, 2, 4])) + line)
              .join("\n")}`;
          }
          return item;
        },
        loose ? `\n${blank(random)}\n` : "\n",
      );
    },
    () =>
      block(random, depth + 1)
        .split("\n")
        .map((line) => (chance(random, 0.85) ? `${pick(random, ["", " "])}>${pick(random, [" ", "", "  ", "\t"])}${line}` : line))
        .join("\n"),
    () => {
      const fence = pick(random, ["```", "````", "~~~", "~~~~"]);
      const body = repeat(random, 0, 3, () => pick(random, [inline(random), "", "```", "~~~", "    code", "\tx"]), "\n");
      const close = chance(random, 0.85) ? `\n${pick(random, ["", " ", "   "])}${fence}${pick(random, ["", "`", " "])}` : "";
      return `${indent(random)}${fence}${pick(random, ["", "ts", " js x", "a`b"])}\n${body}${close}`;
    },
    () => repeat(random, 1, 3, () => `${pick(random, ["    ", "\t", "     "])}${inline(random)}`, "\n"),
    () => {
      const tag = pick(random, HTML_TAGS);
      const open = pick(random, [`<${tag}>`, `<${tag} class="x">`, `</${tag}>`, "<!-- a", "<!-- a -->", "<?php echo 1; ?>", "<!DOCTYPE html>", "<![CDATA[ x ]]>", `<${tag}`]);
      return `${indent(random)}${open}\n${repeat(random, 0, 2, () => pick(random, [inline(random), "", `</${tag}>`, "-->"]), "\n")}`;
    },
    () => {
      const columns = count(random, 1, 4);
      const row = () => `${pick(random, ["|", ""])}${repeat(random, columns, columns, () => ` ${inline(random).replace(/\n/g, " ")} `, "|")}${pick(random, ["|", ""])}`;
      const delimiter = `|${repeat(random, columns, columns + pick(random, [0, 0, 1]), () => pick(random, ["---", ":--", "--:", ":-:", "-", " --- "]), "|")}|`;
      return `${row()}\n${delimiter}\n${repeat(random, 0, 3, row, "\n")}`;
    },
    () => `${indent(random)}[${pick(random, ["ref", "Ref", "other"])}]:${pick(random, [" ", "\n   "])}${pick(random, ["https://ref.test/x", "<with space>", "/local.pdf"])}${pick(random, ["", ' "Title"', "\n'T'", " (p)"])}`,
  ];
  return pick(random, blocks)();
}

// Stray marker characters dropped in at random places.
function sprinkle(random: Random, text: string): string {
  let out = "";
  for (const character of text) {
    out += character;
    if (chance(random, 0.02)) out += pick(random, STRAYS);
  }
  return out;
}

/** One random document of a few to a few dozen blocks. */
export function randomMarkdown(seed: number): string {
  const random = seededRandom(seed);
  const parts = Array.from({ length: count(random, 1, 24) }, () => {
    const part = block(random, 0);
    return chance(random, 0.2) ? sprinkle(random, part) : part;
  });
  return parts.map((part, index) => (index === 0 ? part : pick(random, ["\n\n", "\n", "\n \n", "\n\n\n"]) + part)).join("");
}
