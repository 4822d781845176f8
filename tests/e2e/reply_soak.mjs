// Heavy mixed use of the command bridge from the real page: answers from the
// main thread, rejections from the main thread and from workers, several
// Promise.allSettled groups in flight at once. Shared by the soak test and the
// soak benchmark.
import { readdirSync, readFileSync, readlinkSync, realpathSync } from "node:fs";

// [command, arguments, expected]: "ok" resolves, a string is the exact
// rejection, "settled" may go either way (its handler is still being built).
export const soakMix = [
  ["renderer_ready", {}, "ok"],
  ["get_home", {}, "ok"],
  ["desktop_update_info", {}, "ok"],
  ["plugin:app|version", {}, "ok"],
  ["pending_crash_report", {}, "settled"],
  ["no_such_command", {}, "Command no_such_command not found"],
  ["terminate_legacy_serve", { expectedPid: "5" },
    'invalid args `expectedPid` for command `terminate_legacy_serve`: invalid type: string "5", expected u32'],
  ["workspace_file_open", {}, "settled"],
  // Newer read-only commands, answered from the main thread and from the
  // blocking pool (the terminal probe starts a login shell each time).
  ["read_discovery", {}, "ok"],
  ["read_serve_log", {}, "ok"],
  ["workspace_entry_mode", {}, "ok"],
  ["inspect_command_line_tavo", {}, "ok"],
  ["inspect_terminal_tavo", {}, "ok"],
  ["inspect_desktop_update_storage", {}, "ok"],
  ["classify_attachment_paths", { paths: [] }, "ok"],
  // Nothing in the soak's private home writes the marker, so taking it
  // only ever reads that there is none.
  ["take_update_restart_marker", {}, "ok"],
];

// Fires `groups` Promise.allSettled groups of `perGroup` calls at once (the
// mix in turn) and reports every outcome's check and round-trip time.
const roundScript = `
  const [mix, groups, perGroup] = arguments;
  const done = arguments[arguments.length - 1];
  const bridge = window.__TAVO_DESKTOP__;
  const latencies = [];
  const wrong = [];
  let answered = 0;
  const one = (i) => {
    const [cmd, args, expected] = mix[i % mix.length];
    const start = performance.now();
    return bridge.invoke(cmd, args).then(
      () => ({ ok: true }), (error) => ({ ok: false, error })).then((outcome) => {
        latencies.push(performance.now() - start);
        answered++;
        const right = expected === "settled" || (expected === "ok" ? outcome.ok : !outcome.ok && outcome.error === expected);
        if (!right && wrong.length < 5) wrong.push({ cmd, outcome });
      });
  };
  const all = [];
  for (let g = 0; g < groups; g++) {
    const calls = [];
    for (let k = 0; k < perGroup; k++) calls.push(one(g * perGroup + k));
    all.push(Promise.allSettled(calls));
  }
  Promise.all(all).then(() => done({ answered, latencies, wrong }), (e) => done({ answered, latencies, wrong: [String(e)] }));
`;

export async function soakRound(driver, groups, perGroup) {
  return driver.executeAsync(roundScript, [soakMix, groups, perGroup]);
}

export function percentile(sorted, p) {
  if (sorted.length === 0) return NaN;
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
}

export function childrenOf(pid) {
  const found = [];
  for (const task of readdirSync(`/proc/${pid}/task`)) {
    const text = readFileSync(`/proc/${pid}/task/${task}/children`, "utf8").trim();
    if (text) found.push(...text.split(/\s+/).map(Number));
  }
  return found;
}

// The application's process under the driver, found by its executable.
export function applicationPid(driverPid, exe) {
  const target = realpathSync(exe);
  const queue = [driverPid];
  while (queue.length) {
    const pid = queue.shift();
    try {
      if (readlinkSync(`/proc/${pid}/exe`) === target) return pid;
      queue.push(...childrenOf(pid));
    } catch {
      // Gone meanwhile.
    }
  }
  return null;
}

export function residentKiB(pid) {
  const match = /VmRSS:\s+(\d+)/.exec(readFileSync(`/proc/${pid}/status`, "utf8"));
  return match ? Number(match[1]) : NaN;
}
