import { isObject } from "../../lib/json";

// The four members of the engine's discovery record the front end reads.
export interface DiscoveryRecord {
  readonly host: string;
  readonly port: number;
  readonly token: string;
  readonly pid: number;
}

export function readDiscoveryRecord(text: string | null): DiscoveryRecord | null {
  if (text === null) return null;
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    return null;
  }
  if (!isObject(value)) return null;
  const { host, port, token, pid } = value;
  if (typeof host !== "string" || host.length === 0) return null;
  if (!isPort(port) || typeof token !== "string" || token.length === 0) return null;
  if (!Number.isSafeInteger(pid) || (pid as number) <= 1) return null;
  return { host, port, token, pid: pid as number };
}

function isPort(value: unknown): value is number {
  return Number.isInteger(value) && (value as number) >= 1 && (value as number) <= 65535;
}

// The token travels in the first frame, so the socket may only ever reach
// this machine, whatever host a record names.
const LOOPBACK_HOSTS: ReadonlyMap<string, string> = new Map([
  ["127.0.0.1", "127.0.0.1"],
  ["localhost", "localhost"],
  ["::1", "[::1]"],
  ["[::1]", "[::1]"],
]);

// The socket address for a loopback host and a valid port, else null.
export function engineSocketUrl(host: string, port: number): string | null {
  const urlHost = LOOPBACK_HOSTS.get(host);
  return urlHost !== undefined && isPort(port) ? `ws://${urlHost}:${port}` : null;
}
