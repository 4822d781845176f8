// The error member of a JSON-RPC answer, read without trusting it.

import { isNonEmptyString, isObject } from "../lib/json";

export interface RpcErrorObject {
  readonly code: number;
  // Absent when the peer sent none or an empty one.
  readonly message: string | undefined;
  readonly data: unknown;
}

// An error without a usable integer code is not a refusal anyone can trust;
// the caller then treats the outcome as open, like a lost transport.
export function readRpcError(error: unknown): RpcErrorObject | null {
  if (!isObject(error) || !Number.isSafeInteger(error.code)) return null;
  return {
    code: error.code as number,
    message: isNonEmptyString(error.message) ? error.message : undefined,
    data: error.data,
  };
}
