// Action Guard's rules that need no engine: reading the settings record, the
// dirty rule, the three payloads, the test outcome and the Chinese wording of
// the local engine's errors.

import { isObject } from "../../../lib/json";
import type { EngineParams } from "../../engine/operationHost";

export type DecisionEngine = "off" | "typesafe" | "zeda-mlx";
export type GuardMode = "shadow" | "advisory" | "enforce";
export type ZedaStatus = "unsupported" | "missing" | "preparing" | "ready" | "error";

export const DECISION_ENGINES: readonly DecisionEngine[] = ["off", "typesafe", "zeda-mlx"];
export const GUARD_MODES: readonly GuardMode[] = ["shadow", "advisory", "enforce"];
const ZEDA_STATUSES: readonly ZedaStatus[] = ["unsupported", "missing", "preparing", "ready", "error"];

export interface ZedaRecord {
  readonly status: ZedaStatus;
  readonly supported: boolean;
  readonly model: string;
  readonly error?: string;
}

export interface DecisionSettings {
  readonly engine: string;
  readonly mode: string;
  readonly model: string;
  readonly baseURL: string;
  readonly credential: "stored" | "environment" | "missing";
  readonly engineEditable: boolean;
  readonly modeEditable: boolean;
  readonly modelEditable: boolean;
  readonly baseURLEditable: boolean;
  readonly credentialEditable: boolean;
  readonly zeda?: ZedaRecord;
}

export interface GuardFields {
  readonly engine: string;
  readonly mode: string;
  readonly model: string;
  readonly endpoint: string;
  readonly key: string;
}

// Set when the desktop is built; the engine's answer replaces it.
export const DEFAULT_TYPESAFE_ENDPOINT: string = (import.meta as { env?: Record<string, string | undefined> }).env?.VITE_TAVO_TYPESAFE_ENDPOINT ?? "";

const text = (value: unknown): string => (typeof value === "string" ? value : "");
const flag = (value: unknown): boolean => value === true;

export function readZeda(value: unknown): ZedaRecord | undefined {
  if (!isObject(value) || !(ZEDA_STATUSES as readonly unknown[]).includes(value.status)) return undefined;
  const record: ZedaRecord = { status: value.status as ZedaStatus, supported: flag(value.supported), model: text(value.model) };
  return typeof value.error === "string" && value.error ? { ...record, error: value.error } : record;
}

export function readDecisionSettings(value: unknown): DecisionSettings | null {
  if (!isObject(value)) return null;
  const credential = value.credential === "stored" || value.credential === "environment" ? value.credential : "missing";
  const zeda = readZeda(value.zeda);
  return {
    engine: text(value.engine) || "off",
    mode: text(value.mode) || "shadow",
    model: text(value.model),
    baseURL: text(value.baseURL),
    credential,
    engineEditable: flag(value.engineEditable),
    modeEditable: flag(value.modeEditable),
    modelEditable: flag(value.modelEditable),
    baseURLEditable: flag(value.baseURLEditable),
    credentialEditable: flag(value.credentialEditable),
    ...(zeda ? { zeda } : {}),
  };
}

export const isLocal = (fields: Pick<GuardFields, "engine">): boolean => fields.engine === "zeda-mlx";

const endpointOf = (value: string): string => value.trim().replace(/\/+$/, "");

export function isDirty(settings: DecisionSettings | null, fields: GuardFields): boolean {
  if (!settings) return false;
  return (
    fields.engine !== settings.engine ||
    fields.mode !== settings.mode ||
    fields.model.trim() !== settings.model ||
    endpointOf(fields.endpoint) !== endpointOf(settings.baseURL) ||
    (!isLocal(fields) && fields.key.trim() !== "")
  );
}

export function savePayload(fields: GuardFields): EngineParams {
  const payload: Record<string, unknown> = { engine: fields.engine, mode: fields.mode, model: fields.model.trim(), baseURL: fields.endpoint.trim() };
  const key = fields.key.trim();
  if (!isLocal(fields) && key) payload.apiKey = key;
  return payload as EngineParams;
}

// Removing the key sends what the engine holds, never a typed key or unsaved edits.
export function removePayload(settings: DecisionSettings): EngineParams {
  return { engine: settings.engine, mode: settings.mode, model: settings.model, baseURL: settings.baseURL, clearApiKey: true };
}

export function testPayload(fields: GuardFields): EngineParams {
  if (isLocal(fields)) return { engine: fields.engine };
  const payload: Record<string, unknown> = { engine: fields.engine, model: fields.model.trim(), baseURL: fields.endpoint.trim() };
  const key = fields.key.trim();
  if (key) payload.apiKey = key;
  return payload as EngineParams;
}

/** A message with a typed key in it shows the key as "[redacted]". */
export function redact(message: string, key: string | undefined): string {
  return key ? message.split(key).join("[redacted]") : message;
}

export interface TestAnswer {
  readonly ok: boolean;
  readonly model?: string;
  readonly decision?: string;
  readonly confidence?: number;
  readonly elapsedMs?: number;
  readonly error?: string;
}

export function readTestAnswer(value: unknown): TestAnswer {
  if (!isObject(value)) return { ok: false };
  const number = (entry: unknown) => (typeof entry === "number" && Number.isFinite(entry) ? entry : undefined);
  return {
    ok: value.ok === true,
    model: typeof value.model === "string" ? value.model : undefined,
    decision: typeof value.decision === "string" ? value.decision : undefined,
    confidence: number(value.confidence),
    elapsedMs: number(value.elapsedMs),
    error: typeof value.error === "string" ? value.error : undefined,
  };
}

/** "jev-1 · allow · 83% · 120 ms". */
export function testSummary(answer: TestAnswer, fallbackModel: string): string {
  const parts = [answer.model ?? fallbackModel, answer.decision ?? "review", `${Math.round((answer.confidence ?? 0) * 100)}%`];
  if (answer.elapsedMs !== undefined) parts.push(`${answer.elapsedMs} ms`);
  return parts.join(" · ");
}

const LOCAL_WORDING_ZH: readonly (readonly [RegExp, string])[] = [
  [/1024-token|token budget|context_budget_exceeded|question_budget_exceeded/i, "输入超过 Zeda 的 1,024 token 预算，已拒绝判断；不会截断内容后继续执行。"],
  [/verification failed|could not be verified/i, "本地运行环境或模型校验失败，请重新准备本地引擎。"],
  [/preparation failed/i, "准备失败，请检查本机 Python 3.11+ 或 uv，以及 PyPI、Hugging Face 的网络连接，然后重试。"],
  [/Prepare the local Zeda/i, "请先准备本地引擎，完成后再测试。"],
  [/cancelled|timed out/i, "本地判断已取消或超时，未使用此次结果。"],
];

/** The local engine's error as the reader's language words it; English stays as the engine wrote it. */
export function localErrorWording(message: string, locale: "en" | "zh"): string {
  if (locale === "en") return message;
  return LOCAL_WORDING_ZH.find(([pattern]) => pattern.test(message))?.[1] ?? message;
}
