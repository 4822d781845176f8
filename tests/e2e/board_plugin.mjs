// A plugin panel for the real-window tests, with the helpers that watch it.
import { mkdirSync, readFileSync, symlinkSync, writeFileSync } from "node:fs";
import net from "node:net";
import path from "node:path";

export const freePort = () =>
  new Promise((resolve) => {
    const server = net.createServer();
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });

export const isRunning = (pid) => {
  try {
    process.kill(pid, 0);
    return !readFileSync(`/proc/${pid}/stat`, "utf8").includes(") Z");
  } catch {
    return false;
  }
};

// A Node.js panel: its command starts a detached server on the given port,
// waits until it listens, prints the URL and exits. The page it serves
// reports whether it sees the desktop's bridge.
export function installBoardPlugin(home) {
  const dir = path.join(home, ".tavo", "plugins", "board");
  mkdirSync(dir, { recursive: true });
  mkdirSync(path.join(home, ".tavo", "bin"), { recursive: true, mode: 0o700 });
  writeFileSync(
    path.join(dir, "server.mjs"),
    `import { createServer } from "node:http";
import { appendFileSync, writeFileSync } from "node:fs";
const [port, log] = process.argv.slice(2);
writeFileSync(log + ".pid", String(process.pid));
const page = '<script>fetch("/report", { method: "POST", body: JSON.stringify({ marker: typeof window.__TAVO_DESKTOP__, handler: typeof (window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.tavo) }) });</script>';
createServer((req, res) => {
  if (req.method !== "POST") return res.end(page);
  let body = "";
  req.on("data", (chunk) => (body += chunk));
  req.on("end", () => { appendFileSync(log, body + "\\n"); res.end(); });
}).listen(Number(port), "127.0.0.1");
`,
  );
  writeFileSync(
    path.join(dir, "launch.mjs"),
    `import { spawn } from "node:child_process";
import net from "node:net";
import { fileURLToPath } from "node:url";
const [port, log] = process.argv.slice(2);
spawn(process.execPath, [fileURLToPath(new URL("./server.mjs", import.meta.url)), port, log], { detached: true, stdio: "ignore" }).unref();
const listening = () => new Promise((resolve) => { const s = net.connect(Number(port), "127.0.0.1", () => { s.end(); resolve(true); }); s.on("error", () => resolve(false)); });
for (let i = 0; i < 100 && !(await listening()); i++) await new Promise((r) => setTimeout(r, 50));
console.log("Board ready at http://127.0.0.1:" + port);
`,
  );
  symlinkSync(path.join(dir, "launch.mjs"), path.join(home, ".tavo", "bin", "board"));
}
