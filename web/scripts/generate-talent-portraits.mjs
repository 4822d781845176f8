#!/usr/bin/env node
// Draws the portrait of every talent blueprint and writes it as WebP under
// public/avatars/talent/, at the path the blueprint names. Run by hand after
// the catalogue changes (`node scripts/generate-talent-portraits.mjs` in web/),
// then commit the images. Needs rsvg-convert (librsvg2-bin) and cwebp (webp).
// The output depends only on the catalogue, so running it twice changes nothing.

import { execFileSync } from "node:child_process";
import { mkdirSync, mkdtempSync, readdirSync, renameSync, rmSync, statSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, relative } from "node:path";
import { fileURLToPath } from "node:url";
import { runnerImport } from "vite";

const web = fileURLToPath(new URL("..", import.meta.url));
const publicDir = join(web, "public");
const outputDir = join(publicDir, "avatars", "talent");
const MAX_BYTES = 8 * 1024;
// Lossy quality steps, tried in order until the image fits under MAX_BYTES.
const QUALITIES = [82, 70, 58];
const TOOL_TIMEOUT_MS = 20_000;
const AVATAR_PATH = /^\/avatars\/talent\/(v2\/)?[a-z0-9._-]+\.webp$/;

const load = async (path) => (await runnerImport(join(web, path))).module;
const { talentCatalogue } = await load("src/legacy/model/talent/talentCatalogue.ts");
const { blueprintAvatar } = await load("src/legacy/model/talent/talent-blueprint.ts");
const { talentPortraitSvg, PORTRAIT_SIZE } = await load("scripts/talentPortrait.ts");

const run = (tool, args) => execFileSync(tool, args, { stdio: ["ignore", "ignore", "pipe"], timeout: TOOL_TIMEOUT_MS });

function encode(svg, scratch, target) {
  const svgFile = join(scratch, "portrait.svg");
  const pngFile = join(scratch, "portrait.png");
  // Staged beside the target and renamed over it whole, so a portrait is never half written.
  const staged = `${target}.partial`;
  writeFileSync(svgFile, svg, { mode: 0o600 });
  run("rsvg-convert", ["--width", String(PORTRAIT_SIZE), "--height", String(PORTRAIT_SIZE), "--output", pngFile, svgFile]);
  mkdirSync(dirname(target), { recursive: true });
  try {
    for (const quality of QUALITIES) {
      run("cwebp", ["-quiet", "-q", String(quality), "-m", "6", "-metadata", "none", pngFile, "-o", staged]);
      const size = statSync(staged).size;
      if (size <= MAX_BYTES) {
        renameSync(staged, target);
        return size;
      }
    }
  } finally {
    rmSync(staged, { force: true });
  }
  throw new Error(`${target}: still over ${MAX_BYTES} bytes at quality ${QUALITIES.at(-1)}`);
}

const scratch = mkdtempSync(join(tmpdir(), "talent-portraits-"));
try {
  const written = new Set();
  let total = 0;
  for (const blueprint of talentCatalogue) {
    const avatar = blueprintAvatar(blueprint);
    if (!AVATAR_PATH.test(avatar)) throw new Error(`${blueprint.id}: unexpected avatar path ${avatar}`);
    const target = join(publicDir, avatar);
    if (written.has(target)) throw new Error(`${blueprint.id}: avatar ${avatar} is already taken`);
    written.add(target);
    total += encode(talentPortraitSvg(blueprint), scratch, target);
  }
  // Portraits of roles that left the catalogue go with them.
  for (const folder of [outputDir, join(outputDir, "v2")]) {
    for (const name of readdirSync(folder)) {
      const file = join(folder, name);
      if (name.endsWith(".webp") && !written.has(file)) rmSync(file);
    }
  }
  console.log(`${written.size} portraits in ${relative(web, outputDir)}, ${Math.round(total / 1024)} KB in all`);
} finally {
  rmSync(scratch, { recursive: true, force: true });
}
