import { EngineClientError, isMethodNotFound } from "./errors";
import { isObject } from "../../lib/json";
import type { RpcParams } from "../../rpc/rpcChannel";
import type { TerminalInputs } from "./terminalInput";

export type EngineParams = RpcParams;

// What the typed operations need from the client they are mixed into.
export interface OperationHost {
  call(method: string, params?: EngineParams): Promise<unknown>;
  supports(method: string): boolean;
  supportsFeature(name: string): boolean;
  // An empty method list names nothing, so it may still serve an optional call.
  mayServe(method: string): boolean;
  readonly terminalInputs: TerminalInputs;
}

// An optional call answers null when the engine is too old for it: it does
// not list the method (`listed`), or it answers "method not found".
export async function callOptional(
  host: OperationHost,
  method: string,
  params: EngineParams = {},
  listed = true,
): Promise<unknown> {
  if (listed && !host.mayServe(method)) return null;
  try {
    return await host.call(method, params);
  } catch (error) {
    if (isMethodNotFound(error)) return null;
    throw error;
  }
}

export function callRequired(host: OperationHost, method: string, params: EngineParams, missingText: string): Promise<unknown> {
  if (!host.supports(method)) return Promise.reject(new EngineClientError(missingText));
  return host.call(method, params);
}

// One member of an answer, or null when there is no answer at all.
export function memberOf(result: unknown, key: string): unknown {
  if (result === null) return null;
  return isObject(result) ? result[key] : undefined;
}
