// Stops with a clear message when the running Node.js is older than the
// front-end tool chain needs. The accepted versions are package.json's
// "engines.node" (alternatives of "^X.Y.Z" and ">=X.Y.Z" joined by "||").
// Written for old Node.js releases too, so that they get the message.
import { readFileSync } from "node:fs";

const manifest = JSON.parse(readFileSync(new URL("../package.json", import.meta.url), "utf8"));
const range = manifest.engines.node;
const parse = (text) => text.replace(/^v/, "").split(".").map((part) => Number.parseInt(part, 10));
const compare = (a, b) => a[0] - b[0] || a[1] - b[1] || a[2] - b[2];
const running = parse(process.versions.node);

const satisfied = range.split("||").some((alternative) => {
  const term = alternative.trim();
  if (term.startsWith(">=")) return compare(running, parse(term.slice(2))) >= 0;
  if (term.startsWith("^")) {
    const floor = parse(term.slice(1));
    return running[0] === floor[0] && compare(running, floor) >= 0;
  }
  throw new Error(`unsupported version term in engines.node: ${term}`);
});

if (!satisfied) {
  console.error(
    `Node.js ${process.versions.node} is too old to build the front end: it needs Node.js ${range}.\n` +
      "Debian 12 ships Node.js 18. Install Node.js 22 LTS (for example from the Node.js project's\n" +
      "Linux binaries or with nvm), put its bin folder first on PATH, and run the command again.",
  );
  process.exit(1);
}
