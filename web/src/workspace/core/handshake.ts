import { CAPABILITY, readCapabilities } from "./capabilities";
import { modeOf, type ConnectionMode } from "./connectionRecord";
import { isObject } from "../../lib/json";
import { platformFrom, type RuntimePlatform } from "./runtimePlatform";

export interface HandshakeOutcome {
  readonly capabilities: ReadonlySet<string>;
  readonly platform: RuntimePlatform;
}

const REQUIRED_CAPABILITIES: Record<ConnectionMode, readonly string[]> = {
  production: [CAPABILITY.workspace],
  realKey: [CAPABILITY.localDev, CAPABILITY.realKeySlice],
  synthetic: [CAPABILITY.localDev],
};

// The Core must confirm the very mode the native side announced; a Core in any
// other mode is not the one this connection record was issued for.
export function readInitializeResult(result: unknown, mode: ConnectionMode): HandshakeOutcome | null {
  if (!isObject(result)) return null;
  const capabilities = readCapabilities(result.capabilities);
  if (!REQUIRED_CAPABILITIES[mode].every((name) => capabilities.has(name))) return null;
  if (modeOf(result.syntheticOnly, result.executionMode) !== mode) return null;
  return { capabilities, platform: platformFrom(result.runtimePlatform) };
}
