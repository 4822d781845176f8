// What kind of failure ended a turn, the notice that tells the user what to
// do, and the per-conversation memory of authentication and quota failures.

import { failureTexts } from "./failureTexts";

export type FailureKind = "authentication" | "quota";

const STATUS_AUTH = /\b(?:401|403)\b/;
const QUOTA =
  /(?:\b402\b|insufficient[ _-]?(?:balance|credits?)|(?:quota|allowance|balance)[^\n]{0,60}(?:exhausted|depleted)|余额不足|额度(?:已)?耗尽)/i;
const AUTH = /(?:\b(?:401|403)\b|unauthori[sz]ed|forbidden|auth(?:entication)?|credential|api[ _-]?key|凭证|认证|密钥)/i;
const INTERRUPTED = /^(?:interrupted|\(interrupted\))$/i;

export function classifyTurnFailure(text: string | null | undefined): FailureKind | null {
  if (!text) return null;
  if (STATUS_AUTH.test(text)) return "authentication";
  if (QUOTA.test(text)) return "quota";
  if (AUTH.test(text)) return "authentication";
  return null;
}

export type FailureMap = ReadonlyMap<string, FailureKind>;

/** The map after a turn of `sessionId` ended; the same map when nothing changed. */
export function updateFailureMap(map: FailureMap, sessionId: string, error: string | null | undefined, status?: string | null): FailureMap {
  const kind = classifyTurnFailure(error);
  if (kind) {
    if (map.get(sessionId) === kind) return map;
    return new Map(map).set(sessionId, kind);
  }
  if (!error && (!status || status === "completed") && map.has(sessionId)) {
    const next = new Map(map);
    next.delete(sessionId);
    return next;
  }
  return map;
}

/** The notice that follows a failed turn's reply, or null without an error. */
export function turnEndNotice(locale: string, error: string | null | undefined, status?: string | null): string | null {
  if (!error) return null;
  const texts = failureTexts(locale);
  if (INTERRUPTED.test(error.trim())) return texts.interrupted;
  const kind = classifyTurnFailure(error);
  if (kind === "quota") return texts.quota;
  if (kind === "authentication") return texts.authentication;
  if (status === "empty") return texts.empty;
  return texts.generic;
}

function errorMessage(error: unknown): string | null {
  if (typeof error === "string") return error;
  if (typeof error === "object" && error !== null && typeof (error as { message?: unknown }).message === "string") {
    return (error as { message: string }).message;
  }
  return null;
}

/** A failed send or steer: nothing when the turn's failure was already told. */
export function requestFailureNotice(locale: string, error: unknown, alreadyAnnounced: boolean): string | null {
  if (alreadyAnnounced) return null;
  const message = errorMessage(error) || failureTexts(locale).requestFailed;
  return turnEndNotice(locale, message, "error");
}

const COMPANY_REVOKED =
  /(?:organization|company).*(?:access|authorization|credential|role|policy).*(?:expired|revoked|rejected|http\s+(?:401|403))/i;
const COMPANY_CONNECTION = /(?:organization|company).*(?:access|connection|authorization)/i;
const UNAUTHORIZED = -32001;

/** The revoked-company-access text for such an error, else null. */
export function companyAccessFailure(locale: string, error: unknown): string | null {
  const message = errorMessage(error) ?? "";
  const code = typeof error === "object" && error !== null ? (error as { code?: unknown }).code : undefined;
  const revoked = COMPANY_REVOKED.test(message) || (code === UNAUTHORIZED && COMPANY_CONNECTION.test(message));
  return revoked ? failureTexts(locale).companyAccess : null;
}

export function companyAccessUnavailable(locale: string, accessState: string | undefined): string | null {
  return accessState === "expired" || accessState === "invalid" ? failureTexts(locale).companyUnavailable : null;
}
