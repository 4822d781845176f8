import { EngineClientError, isMethodNotFound } from "../errors";
import { isCount, isObject } from "../../../lib/json";
import type { OperationHost } from "../operationHost";

export const CODING_EXECUTORS = ["auto", "opencode", "pi", "codex", "claude"] as const;
export type CodingExecutor = (typeof CODING_EXECUTORS)[number];

export interface CodingSettings {
  readonly version: 1;
  readonly revision: number;
  readonly executor: CodingExecutor;
  readonly effectiveExecutor: Exclude<CodingExecutor, "auto">;
  readonly recommendedExecutor: "opencode" | "pi";
  readonly executorEditable: boolean;
  readonly experimental: boolean;
}

export interface CodingSettingsUpdate {
  readonly executor: CodingExecutor;
  readonly expectedRevision: number;
}

export const CODING_FAILURE = {
  unsupported: "coding_settings_unsupported",
  invalid: "invalid_coding_settings",
  invalidInput: "invalid_coding_settings_input",
} as const;

const CODING_FEATURE = "coding.settings.v1";

export function isCodingExecutor(value: unknown): value is CodingExecutor {
  return (CODING_EXECUTORS as readonly unknown[]).includes(value);
}

// Only the seven known fields are kept from a valid answer.
export function readCodingSettings(value: unknown): CodingSettings | null {
  if (!isObject(value) || value.version !== 1 || !isCount(value.revision) || !isCodingExecutor(value.executor)) return null;
  const { effectiveExecutor, recommendedExecutor, executorEditable, experimental } = value;
  if (!isCodingExecutor(effectiveExecutor) || effectiveExecutor === "auto") return null;
  if (recommendedExecutor !== "opencode" && recommendedExecutor !== "pi") return null;
  if (typeof executorEditable !== "boolean" || typeof experimental !== "boolean") return null;
  return {
    version: 1,
    revision: value.revision,
    executor: value.executor,
    effectiveExecutor,
    recommendedExecutor,
    executorEditable,
    experimental,
  };
}

function servesCodingSettings(host: OperationHost): boolean {
  return host.supportsFeature(CODING_FEATURE) && host.supports("settings.coding.get") && host.supports("settings.coding.update");
}

function checked(reply: unknown): CodingSettings {
  const settings = readCodingSettings(reply);
  if (!settings) throw new EngineClientError(CODING_FAILURE.invalid);
  return settings;
}

export const codingSettingsOperations = {
  async getCodingSettings(this: OperationHost, cwd?: string): Promise<CodingSettings | null> {
    if (!servesCodingSettings(this)) return null;
    let reply: unknown;
    try {
      reply = await this.call("settings.coding.get", { cwd });
    } catch (error) {
      if (isMethodNotFound(error)) return null;
      throw error;
    }
    return checked(reply);
  },
  async updateCodingSettings(this: OperationHost, update: CodingSettingsUpdate, cwd?: string): Promise<CodingSettings> {
    if (!servesCodingSettings(this)) throw new EngineClientError(CODING_FAILURE.unsupported);
    const { executor, expectedRevision } = update;
    if (!isCodingExecutor(executor) || !isCount(expectedRevision)) throw new EngineClientError(CODING_FAILURE.invalidInput);
    return checked(await this.call("settings.coding.update", { executor, expectedRevision, cwd }));
  },
};

export type CodingSettingsOperations = typeof codingSettingsOperations;
