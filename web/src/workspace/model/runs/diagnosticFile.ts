// The file the Core wrote when asked to export a runtime diagnostic.

import { hasExactKeys, isObject } from "../../../lib/json";
import { inRange } from "./fieldChecks";

export interface DiagnosticFile {
  readonly fileName: string;
  readonly path: string;
  readonly bytes: number;
  readonly sha256: string;
}

const FILE_NAME = /^[A-Za-z0-9][A-Za-z0-9._-]*\.json$/;
const CONTROL = /[\u0000-\u001F\u007F-\u009F]/;
const ABSOLUTE = /^(\/|[A-Za-z]:[/\\])/;
const SHA256 = /^[0-9a-f]{64}$/;

export const MAX_DIAGNOSTIC_BYTES = 4 * 1024 * 1024;

export function validDiagnosticFile(record: unknown): DiagnosticFile | null {
  if (!isObject(record) || !hasExactKeys(record, ["fileName", "path", "bytes", "sha256"])) return null;
  const { fileName, path, bytes, sha256 } = record;
  if (typeof fileName !== "string" || fileName.length > 160 || !FILE_NAME.test(fileName) || fileName.includes("..")) return null;
  if (typeof path !== "string" || path.length > 4096 || CONTROL.test(path) || !ABSOLUTE.test(path)) return null;
  const segments = path.split(/[/\\]/);
  if (segments.includes("..") || segments[segments.length - 1] !== fileName) return null;
  if (!inRange(1, MAX_DIAGNOSTIC_BYTES)(bytes) || typeof sha256 !== "string" || !SHA256.test(sha256)) return null;
  return Object.freeze({ fileName, path, bytes, sha256 });
}
