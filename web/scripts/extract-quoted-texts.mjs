#!/usr/bin/env node
// Collects the English text that a Markdown document quotes beside each
// message key, and writes them as a test fixture.
//
//   node scripts/extract-quoted-texts.mjs <document.md> [--list] [--write]
//
// --list prints every collected pair with its line numbers for review.
//
// Run by hand whenever the document changes; review the printed conflicts
// before committing the fixture. Only keys that exist in the English
// catalogues are collected, so stray identifiers never enter the fixture.
// The document quotes some texts as they read on macOS; the fixture holds
// their Linux wording from test-fixtures/linux-wording.json instead.

import { readFileSync, readdirSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const webRoot = join(dirname(fileURLToPath(import.meta.url)), "..");
const cataloguesDir = join(webRoot, "src/i18n/catalogues");
const fixturePath = join(webRoot, "test-fixtures/quoted-english-texts.json");
const linuxWordingPath = join(webRoot, "test-fixtures/linux-wording.json");

// Quotations that sit next to a key without being its text: a value the key
// is compared with, the text of a screen's own inline table that reuses the
// name, or the busy label of a neighbouring key. Checked by hand.
const REJECTED = new Set(
  [
    ["always", "Allow for session"],
    ["cancel", "Cancel"],
    ["cardChatBtn", "Just chat"],
    ["cardProjBtn", "Open a project"],
    ["connecting", "Connecting to the native terminal…"],
    ["create", "Create pairing QR"],
    ["engineRestarting", "Restarting…"],
    ["executionDetails", "brief"],
    ["expired", "Invitation expired"],
    ["expired", "Expired"],
    ["retry", "Try again"],
    ["starting", "Starting"],
    ["working", "Awaiting input"],
    ["ws.rf.confirmAction", "Applying…"],
  ].map(([key, text]) => `${key}\u0000${text}`),
);

// Tables of codes introduced by `"prefix." followed by the code` name only
// the code in each row; the key is that prefix and the code.
const CODE_PREFIX = /"([a-z][A-Za-z]*(?:\.[A-Za-z]+)*\.)" followed by/;
const CODE_ROW = /^\|\s*"([a-z_]+)"\s*\|\s*"([^"]*)"\s*\|$/;

function englishKeys() {
  const keys = new Set();
  for (const file of readdirSync(cataloguesDir)) {
    if (!/\.en\.ts$/.test(file)) continue;
    const source = readFileSync(join(cataloguesDir, file), "utf8");
    for (const match of source.matchAll(/^\s*"([^"]+)":/gm)) keys.add(match[1]);
  }
  return keys;
}

// Display text, as opposed to an identifier, a method name or a status value.
// A bare lower-case word counts as text only where the layout leaves no doubt.
function looksLikeText(text, keys, allowBareWord) {
  if (text.trim() === "" || keys.has(text)) return false;
  if (!allowBareWord && /^[a-z0-9_.:\-/]+$/.test(text)) return false;
  if (/[_.:/]/.test(text) && /^[a-z0-9_.:\-/]+$/.test(text)) return false;
  return /[\p{L}\p{N}]/u.test(text);
}

const KEY_TOKEN = /(["`])([A-Za-z][A-Za-z0-9_.-]*)\1/g;

// A key template such as "ws.wait.<phase>" introduces texts listed by the
// variable part alone: `name "Text"`, `"Text" (name)`, `"name" ("Text")`, or
// on the bullet lines below a "<var>.title" and ".body" pair,
// `- name: "Title" / "Body"`.
const TEMPLATE = /"((?:ws|vg|common|core)\.[A-Za-z.]*)<[A-Za-z ]+>([A-Za-z.]*)"(?:\s+and\s+"(\.[A-Za-z]+)")?/g;
const TEMPLATE_PAIRS = [
  { pattern: /(?:^|[\s(;,:])([a-z][A-Za-z0-9_-]*) "([^"]*)"/g, name: 1, text: 2 },
  { pattern: /"([^"]*)" \(([a-z][A-Za-z0-9_-]*)\)/g, name: 2, text: 1 },
  { pattern: /"([a-z][A-Za-z0-9_-]*)" \("([^"]*)"\)/g, name: 1, text: 2 },
];
const TEMPLATE_BULLET = /^- ([a-z][A-Za-z0-9_-]*): "([^"]*)" \/ "([^"]*)"$/;

// Lists that pair keys and texts by position: a table row whose middle cell
// names the keys and whose last cell quotes their texts, or `a`, `b` ("A", "B").
const TABLE_ROW = /^\|[^|]*\|((?:\s*`[A-Za-z][\w.]*`\s*[/,]?)+)\|((?:\s*"[^"|]*"\s*[/,]?)+)\|$/;
const KEY_RUN = /((?:`[A-Za-z][\w.]*`(?:, and |, | and ))+`[A-Za-z][\w.]*`) \(((?:"[^"]*"(?:, )?)+)\)/g;

// `key "groups" followed by the copy key with its first letter capitalised`
// introduces a line of `name "Text"` pairs for the keys "groups" + "Name".
const CAPITALISED_PREFIX = /key "([a-z]+)" followed by the \w+ key with its first letter capitalised/;
const NAME_TEXT = /(?:^|; )([a-z][A-Za-z0-9]*) "([^"]*)"/g;

const AFTER_KEY = [
  { pattern: /^\s*\(\s*"([^"]*)"/, bareWord: true }, // "key" ("Text"
  { pattern: /^\s*"([^"]*)"/, bareWord: true }, // "key" "Text"
  { pattern: /^\s*[,:]\s*"([^"]*)"/, bareWord: false }, // "key", "Text" or `key`: "Text"
  { pattern: /^\s*\|\s*"([^"]*)"\s*\|/, bareWord: false }, // | "key" | "Text" |
];

// "Text" ("key") or "Text" (key `key`): the parenthesis holds the key alone.
const BEFORE_KEY = /"([^"]*)"\s*\(\s*(?:key\s+)?$/;
const CLOSES_AFTER_KEY = /^\s*\)/;

function collect(documentText, keys) {
  const found = new Map();
  const note = (key, text, line) => {
    if (REJECTED.has(`${key}\u0000${text}`)) return;
    const texts = found.get(key) ?? new Map();
    const lines = texts.get(text) ?? [];
    lines.push(line);
    texts.set(text, lines);
    found.set(key, texts);
  };

  const notePositional = (keyList, textList, line) => {
    if (keyList.length !== textList.length || !keyList.every((key) => keys.has(key))) return;
    keyList.forEach((key, position) => {
      if (looksLikeText(textList[position], keys, true)) note(key, textList[position], line);
    });
  };

  let codePrefix = null;
  let bulletTemplate = null;
  let capitalisedPrefix = null;
  documentText.split("\n").forEach((line, index) => {
    const row = TABLE_ROW.exec(line);
    if (row) {
      notePositional(
        [...row[1].matchAll(/`([A-Za-z][\w.]*)`/g)].map((match) => match[1]),
        [...row[2].matchAll(/"([^"]*)"/g)].map((match) => match[1]),
        index + 1,
      );
    }
    for (const run of line.matchAll(KEY_RUN)) {
      notePositional(
        [...run[1].matchAll(/`([A-Za-z][\w.]*)`/g)].map((match) => match[1]),
        [...run[2].matchAll(/"([^"]*)"/g)].map((match) => match[1]),
        index + 1,
      );
    }
    if (capitalisedPrefix !== null) {
      for (const [, name, text] of line.matchAll(NAME_TEXT)) {
        const key = capitalisedPrefix + name[0].toUpperCase() + name.slice(1);
        if (keys.has(key)) note(key, text, index + 1);
      }
    }
    capitalisedPrefix = CAPITALISED_PREFIX.exec(line)?.[1] ?? null;

    const templates = [...line.matchAll(TEMPLATE)];
    for (const [, prefix, suffix] of templates) {
      for (const { pattern, name, text } of TEMPLATE_PAIRS) {
        for (const pair of line.matchAll(pattern)) {
          const key = prefix + pair[name] + suffix;
          if (keys.has(key) && looksLikeText(pair[text], keys, true)) note(key, pair[text], index + 1);
        }
      }
    }
    const twoPart = templates.find((template) => template[3] !== undefined);
    if (twoPart) {
      bulletTemplate = { prefix: twoPart[1], suffixes: [twoPart[2], twoPart[3]] };
    } else if (bulletTemplate !== null) {
      const bullet = TEMPLATE_BULLET.exec(line);
      if (bullet === null) {
        bulletTemplate = null;
      } else {
        bulletTemplate.suffixes.forEach((suffix, part) => {
          const key = bulletTemplate.prefix + bullet[1] + suffix;
          if (keys.has(key)) note(key, bullet[2 + part], index + 1);
        });
      }
    }

    if (line.startsWith("# ")) codePrefix = null;
    codePrefix = CODE_PREFIX.exec(line)?.[1] ?? codePrefix;
    const codeRow = CODE_ROW.exec(line);
    if (codeRow && codePrefix !== null && keys.has(codePrefix + codeRow[1])) {
      note(codePrefix + codeRow[1], codeRow[2], index + 1);
    }
    for (const match of line.matchAll(KEY_TOKEN)) {
      const key = match[2];
      if (!keys.has(key)) continue;
      const after = line.slice(match.index + match[0].length);
      for (const { pattern, bareWord } of AFTER_KEY) {
        const text = pattern.exec(after)?.[1];
        if (text !== undefined && looksLikeText(text, keys, bareWord)) {
          note(key, text, index + 1);
          break;
        }
      }
      if (CLOSES_AFTER_KEY.test(after)) {
        const text = BEFORE_KEY.exec(line.slice(0, match.index))?.[1];
        if (text !== undefined && looksLikeText(text, keys, false)) note(key, text, index + 1);
      }
    }
  });
  return found;
}

// A reworded text replaces only the macOS text it was made from, so a
// document that changes that text shows up as a mismatch in the test.
function forLinux(key, quoted, linuxWording) {
  const wording = linuxWording[key];
  if (wording === undefined) return quoted;
  if (wording.macOS !== quoted) {
    console.log(`linux wording of ${key} was made from ${JSON.stringify(wording.macOS)}; the document quotes ${JSON.stringify(quoted)}`);
    return quoted;
  }
  return wording.linux;
}

function main() {
  const [documentPath, ...flags] = process.argv.slice(2);
  if (!documentPath) {
    console.error("usage: extract-quoted-texts.mjs <document.md> [--list] [--write]");
    process.exit(2);
  }
  const keys = englishKeys();
  const found = collect(readFileSync(documentPath, "utf8"), keys);

  const linuxWording = JSON.parse(readFileSync(linuxWordingPath, "utf8"));
  const fixture = {};
  const conflicts = [];
  for (const key of [...found.keys()].sort()) {
    const texts = found.get(key);
    if (texts.size === 1) {
      fixture[key] = forLinux(key, [...texts.keys()][0], linuxWording);
    } else {
      conflicts.push([key, texts]);
    }
  }

  for (const [key, texts] of conflicts) {
    console.log(`conflict ${key}`);
    for (const [text, lines] of texts) console.log(`  ${JSON.stringify(text)} (lines ${lines.join(", ")})`);
  }
  if (flags.includes("--list")) {
    for (const [key, text] of Object.entries(fixture)) {
      console.log(`${key}\t${JSON.stringify(text)}\t${found.get(key).get(text).join(",")}`);
    }
  }
  console.log(`${Object.keys(fixture).length} keys with one quoted text, ${conflicts.length} conflicts`);

  if (flags.includes("--write")) {
    writeFileSync(fixturePath, `${JSON.stringify(fixture, null, 2)}\n`);
    console.log(`wrote ${fixturePath}`);
  }
}

main();
