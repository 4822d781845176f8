import { hasOwn, isFiniteNumber, isObject, isString, type JsonObject } from "../../lib/json";
import type { CoreErrorRow, CoreLocalization, CoreMessageParams } from "./localization";

export const REQUEST_FAILED_CODE = "request_failed";
export const REQUEST_FAILED_KEY = "core.error.request_failed";
export const FALLBACK_REQUEST_DETAIL = "Workspace request failed";

export const MAX_TECHNICAL_DETAIL = 500;
const MAX_PARAM_TEXT = 500;

export const ARCHIVE_REASONS = [
  "archive_confirmation_required",
  "archive_drain_timeout",
  "archive_cleanup_failed",
  "archive_schedule_rollback_failed",
] as const;

export type ArchiveReason = (typeof ARCHIVE_REASONS)[number];

export interface WorkspaceRequestErrorFields {
  readonly code: number;
  readonly messageKey: string;
  readonly params: CoreMessageParams;
  readonly publicCode: string;
  readonly technicalDetail: string;
  readonly archiveReason?: ArchiveReason;
}

// The Core answered with a refusal: the write did not happen.
export class WorkspaceRequestError extends Error {
  readonly code: number;
  readonly messageKey: string;
  readonly params: CoreMessageParams;
  readonly publicCode: string;
  readonly technicalDetail: string;
  // Declared only, so the field exists solely on errors that carry a reason.
  declare readonly archiveReason?: ArchiveReason;

  constructor(fields: WorkspaceRequestErrorFields, message: string) {
    super(message);
    this.name = "WorkspaceRequestError";
    this.code = fields.code;
    this.messageKey = fields.messageKey;
    this.params = fields.params;
    this.publicCode = fields.publicCode;
    this.technicalDetail = fields.technicalDetail;
    if (fields.archiveReason !== undefined) this.archiveReason = fields.archiveReason;
  }

  override toString(): string {
    return this.messageKey;
  }
}

const CONTROL_CHARACTERS = /[\u0000-\u0008\u000B\u000C\u000E-\u001F\u007F]/g;

export function cleanTechnicalDetail(text: string): string {
  const cleaned = text.replace(CONTROL_CHARACTERS, " ");
  if (cleaned.length <= MAX_TECHNICAL_DETAIL) return cleaned;
  // Never leave half of a surrogate pair at the cut.
  const last = cleaned.charCodeAt(MAX_TECHNICAL_DETAIL - 1);
  const end = last >= 0xd800 && last <= 0xdbff ? MAX_TECHNICAL_DETAIL - 1 : MAX_TECHNICAL_DETAIL;
  return cleaned.slice(0, end);
}

function isParamValue(value: unknown): value is string | number {
  return (isString(value) && value.length <= MAX_PARAM_TEXT) || isFiniteNumber(value);
}

// A row's text is used only with exactly its parameters; anything else would
// render a half-filled or misleading sentence.
function paramsFitting(row: CoreErrorRow, params: unknown): CoreMessageParams | null {
  if (!isObject(params)) return null;
  const names = Object.keys(params);
  if (names.length !== row.params.length) return null;
  if (!row.params.every((name) => hasOwn(params, name) && isParamValue(params[name]))) return null;
  const copy: Record<string, string | number> = {};
  for (const name of row.params) copy[name] = params[name] as string | number;
  return Object.freeze(copy);
}

function isArchiveReason(value: unknown): value is ArchiveReason {
  return (ARCHIVE_REASONS as readonly unknown[]).includes(value);
}

export function requestErrorFields(code: number, data: unknown, fallbackDetail: string, localization: CoreLocalization): WorkspaceRequestErrorFields {
  const details: JsonObject = isObject(data) ? data : {};
  const row = isString(details.code) ? localization.coreErrorRow(details.code) : undefined;
  const params = row ? paramsFitting(row, details.params) : null;
  const rawDetail = isString(details.technicalDetail) ? details.technicalDetail : fallbackDetail;
  const fields: WorkspaceRequestErrorFields = {
    code,
    messageKey: row && params ? row.key : REQUEST_FAILED_KEY,
    params: row && params ? params : Object.freeze({}),
    publicCode: row && params ? row.code : REQUEST_FAILED_CODE,
    technicalDetail: cleanTechnicalDetail(rawDetail),
  };
  return isArchiveReason(details.archiveReason) ? { ...fields, archiveReason: details.archiveReason } : fields;
}

export function createWorkspaceRequestError(
  code: number,
  data: unknown,
  fallbackDetail: string,
  localization: CoreLocalization,
): WorkspaceRequestError {
  const fields = requestErrorFields(code, data, fallbackDetail, localization);
  let message: string;
  try {
    message = localization.formatCoreMessage(fields.messageKey, localization.currentLanguage(), fields.params);
  } catch {
    // A catalogue that disagrees with itself must not turn a refusal into a crash.
    message = fields.messageKey;
  }
  return new WorkspaceRequestError(fields, message);
}
