// The owner's review of tool servers: the list of reviewable sources and
// the detail of one review record. Digests and phases decide what the owner
// may confirm, so they are checked strictly.

import { hasOwn, isBoolean, isCount, isObject, isString, type JsonObject } from "../../lib/json";

export const REVIEW_ERRORS = {
  scope: "Invalid MCP review scope",
  list: "Invalid MCP review list",
  detail: "Invalid MCP review detail",
} as const;

export const REVIEW_REASONS = [
  "owner_required",
  "view_changed",
  "review_changed",
  "library_read_only",
  "unsupported_platform",
  "unsupported_transport",
  "credentials_unsupported",
  "unsupported_command",
  "package_unavailable",
  "proxy_unavailable",
  "inspection_failed",
  "schema_unsupported",
  "drain_unknown",
] as const;

export type ReviewReason = (typeof REVIEW_REASONS)[number];

export interface ReviewScope {
  readonly workspaceId: string;
  readonly resourceGeneration: string;
}

export interface ReviewSource {
  readonly sourceId: string;
  readonly recordId: string | null;
  readonly name: string;
  readonly status: "candidate" | "reviewed" | "stale";
  readonly reason: ReviewReason | null;
}

export interface ReviewList extends ReviewScope {
  readonly revision: number;
  readonly allowed: boolean;
  readonly readOnly: boolean;
  readonly reason: ReviewReason | null;
  readonly sources: readonly ReviewSource[];
}

export interface ReviewTool {
  readonly name: string;
  readonly description: string;
  readonly schemaDigest: string;
  readonly effect: "read" | "exec";
  readonly schema: JsonObject;
}

export interface ReviewDetail extends ReviewScope {
  readonly revision: number;
  readonly recordId: string;
  readonly sourceId: string;
  readonly name: string;
  readonly transport: "stdio" | "streamable-http" | "sse";
  readonly phase: "unprepared" | "code" | "inspecting" | "tools" | "failed" | "approved" | "revoked";
  readonly reason: ReviewReason | null;
  readonly hasReview: boolean;
  readonly canInspect: boolean;
  readonly canApprove: boolean;
  readonly network: "proxy_only";
  readonly credentials: "none";
  readonly binaryPath: string | null;
  readonly packagePath: string | null;
  readonly launchSummary: string | null;
  readonly binaryDigest: string | null;
  readonly packageDigest: string | null;
  readonly tools: readonly ReviewTool[];
}

const RECORD_ID = /^[a-f0-9-]{36}$/;
const HEX_64 = /^[0-9a-f]{64}$/;
const ANY_HEX_64 = /^[0-9a-fA-F]{64}$/;
const MAX_SCHEMA_BYTES = 32 * 1024;

const textUpTo = (max: number) => (value: unknown): value is string => isString(value) && value.length <= max;
const nullOr = (check: (value: unknown) => boolean) => (value: unknown) => value === null || check(value);
const oneOf = (list: readonly string[]) => (value: unknown) => list.includes(value as string);
const isReason = nullOr(oneOf(REVIEW_REASONS));
const isDigest = nullOr((value) => isString(value) && HEX_64.test(value));

export function isRecordId(value: unknown): value is string {
  return isString(value) && RECORD_ID.test(value);
}

function checkScope(value: unknown, scope: ReviewScope): JsonObject {
  const valid =
    isObject(value) &&
    value.workspaceId === scope.workspaceId &&
    value.resourceGeneration === scope.resourceGeneration &&
    isCount(value.revision);
  if (!valid) throw new Error(REVIEW_ERRORS.scope);
  return value;
}

function isReviewSource(value: unknown): value is ReviewSource {
  return (
    isObject(value) &&
    textUpTo(256)(value.sourceId) &&
    nullOr(isRecordId)(value.recordId) &&
    textUpTo(80)(value.name) &&
    oneOf(["candidate", "reviewed", "stale"])(value.status) &&
    isReason(value.reason)
  );
}

export function readReviewList(value: unknown, scope: ReviewScope): ReviewList {
  const list = checkScope(value, scope);
  const sources = list.sources;
  const valid =
    isBoolean(list.allowed) &&
    isBoolean(list.readOnly) &&
    isReason(list.reason) &&
    Array.isArray(sources) &&
    (list.allowed || (list.readOnly === true && sources.length === 0)) &&
    sources.length <= 256 &&
    sources.every(isReviewSource) &&
    new Set(sources.map((source: ReviewSource) => source.sourceId)).size === sources.length;
  if (!valid) throw new Error(REVIEW_ERRORS.list);
  return list as unknown as ReviewList;
}

function schemaFits(schema: unknown): boolean {
  if (!isObject(schema)) return false;
  return new TextEncoder().encode(JSON.stringify(schema)).length <= MAX_SCHEMA_BYTES;
}

function isReviewTool(value: unknown): value is ReviewTool {
  return (
    isObject(value) &&
    textUpTo(128)(value.name) &&
    textUpTo(1000)(value.description) &&
    isString(value.schemaDigest) &&
    ANY_HEX_64.test(value.schemaDigest) &&
    oneOf(["read", "exec"])(value.effect) &&
    hasOwn(value, "schema") &&
    schemaFits(value.schema)
  );
}

export function readReviewDetail(value: unknown, scope: ReviewScope, recordId: string): ReviewDetail {
  const d = checkScope(value, scope);
  const tools = d.tools;
  const toolsValid =
    Array.isArray(tools) &&
    tools.length <= 64 &&
    tools.every(isReviewTool) &&
    new Set(tools.map((tool: ReviewTool) => tool.name)).size === tools.length;
  const digests = d.binaryDigest !== null && d.packageDigest !== null;
  const valid =
    d.recordId === recordId &&
    textUpTo(256)(d.sourceId) &&
    textUpTo(80)(d.name) &&
    oneOf(["stdio", "streamable-http", "sse"])(d.transport) &&
    oneOf(["unprepared", "code", "inspecting", "tools", "failed", "approved", "revoked"])(d.phase) &&
    isReason(d.reason) &&
    isBoolean(d.hasReview) &&
    isBoolean(d.canInspect) &&
    isBoolean(d.canApprove) &&
    d.network === "proxy_only" &&
    d.credentials === "none" &&
    nullOr(textUpTo(4096))(d.binaryPath) &&
    nullOr(textUpTo(4096))(d.packagePath) &&
    nullOr(textUpTo(32768))(d.launchSummary) &&
    isDigest(d.binaryDigest) &&
    isDigest(d.packageDigest) &&
    toolsValid &&
    (!d.canInspect || (d.phase === "code" && d.reason === null && digests)) &&
    (!d.canApprove || (d.phase === "tools" && d.reason === null && digests && (tools as unknown[]).length > 0));
  if (!valid) throw new Error(REVIEW_ERRORS.detail);
  return d as unknown as ReviewDetail;
}
