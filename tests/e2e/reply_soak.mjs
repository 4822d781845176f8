// Heavy mixed use of the command bridge from the real page: answers from the
// main thread, rejections from the main thread and from workers, one call at
// a time and hundreds in flight at once. Shared by the soak test and the soak
// benchmark.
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

// Calls the main thread answers at once, without files or processes: the
// bridge's own round trip.
export const quickMix = soakMix.filter(([cmd]) =>
  ["renderer_ready", "get_home", "desktop_update_info", "plugin:app|version", "no_such_command", "terminate_legacy_serve"].includes(cmd));

// Runs `oneAtATime` calls each awaited in turn, then `inFlight` calls in
// bursts of `burst` started together (the mix in turn), and reports every
// outcome's check and, when asked for, the round-trip times of both kinds.
const roundScript = `
  const [mix, oneAtATime, inFlight, burst, timings] = arguments;
  const done = arguments[arguments.length - 1];
  const bridge = window.__TAVO_DESKTOP__;
  const sequential = [];
  const concurrent = [];
  const wrong = [];
  let answered = 0;
  const one = (i, latencies) => {
    const [cmd, args, expected] = mix[i % mix.length];
    const start = performance.now();
    return bridge.invoke(cmd, args).then(
      () => ({ ok: true }), (error) => ({ ok: false, error })).then((outcome) => {
        if (timings) latencies.push(performance.now() - start);
        answered++;
        const right = expected === "settled" || (expected === "ok" ? outcome.ok : !outcome.ok && outcome.error === expected);
        if (!right && wrong.length < 5) wrong.push({ cmd, outcome });
      });
  };
  (async () => {
    for (let i = 0; i < oneAtATime; i++) await one(i, sequential);
    for (let started = 0; started < inFlight; started += burst) {
      const calls = [];
      for (let k = started; k < Math.min(inFlight, started + burst); k++) calls.push(one(k, concurrent));
      await Promise.allSettled(calls);
    }
  })().then(() => done({ answered, wrong, sequential, concurrent }), (e) => done({ answered, wrong: [String(e)], sequential, concurrent }));
`;

// One page script call stays well inside the driver's script time limit.
const perScript = 2000;

// A round of the soak: `oneAtATime` calls one after the other, then
// `inFlight` calls in bursts of `burst` (the mix in turn), over as many
// script calls as the driver's time limit needs. Answers {answered, wrong}
// and, with `timings`, {sequential, concurrent} round-trip times in ms.
export async function soakRound(driver, { oneAtATime = 0, inFlight = 0, burst = 400, timings = false, mix = soakMix }) {
  const total = { answered: 0, wrong: [], sequential: [], concurrent: [] };
  const add = (part) => {
    total.answered += part.answered;
    total.wrong.push(...part.wrong);
    total.sequential.push(...part.sequential);
    total.concurrent.push(...part.concurrent);
  };
  for (let left = oneAtATime; left > 0; left -= perScript) {
    add(await driver.executeAsync(roundScript, [mix, Math.min(left, perScript), 0, burst, timings]));
  }
  const burstsPerScript = Math.max(1, Math.floor(perScript / burst)) * burst;
  for (let left = inFlight; left > 0; left -= burstsPerScript) {
    add(await driver.executeAsync(roundScript, [mix, 0, Math.min(left, burstsPerScript), burst, timings]));
  }
  return total;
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
