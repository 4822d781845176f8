// The runtime diagnostic summary as plain text, one labelled line each, so
// it can be read, selected and copied as a whole.

import type { Translate } from "../../../i18n/translator";
import type { RuntimeFailureRecord } from "../../model/runs/runtimeFailure";

function yesNo(value: boolean | null, t: Translate): string {
  if (value === null) return t("ws.runtimeDiagnostic.unknown");
  return t(value ? "ws.runtimeDiagnostic.yes" : "ws.runtimeDiagnostic.no");
}

function loginSourceText(source: string, t: Translate): string {
  if (source === "host") return t("ws.runtimeDiagnostic.host");
  if (source === "isolated") return t("ws.runtimeDiagnostic.isolated");
  return t("ws.runtimeDiagnostic.unknown");
}

export function diagnosticSummary(diagnostic: RuntimeFailureRecord, t: Translate, stageReport?: string): string {
  const line = (key: string, value: string | number) => `${t(`ws.runtimeDiagnostic.${key}`)}: ${value}`;
  const lines: string[] = [];
  if (diagnostic.errorFirstLine !== undefined) lines.push(line("errorFirstLine", diagnostic.errorFirstLine));
  lines.push(line("runtime", diagnostic.runtime));
  if (diagnostic.rpcMethod !== undefined) {
    lines.push(line("rpcMethod", diagnostic.rpcMethod));
    lines.push(line("rpcTimeout", `${diagnostic.rpcTimeoutMs ?? ""} ms`));
  }
  if (diagnostic.extensionsIsolation !== undefined) lines.push(line("extensionsIsolation", diagnostic.extensionsIsolation));
  lines.push(line("kind", t(`ws.resume.runtime.${diagnostic.kind}.title`)));
  lines.push(line("version", diagnostic.version ?? t("ws.runtimeDiagnostic.unknown")));
  if (diagnostic.extensionsIsolation === "inherited") {
    lines.push("extensionsIsolation: inherited");
    lines.push(t("ws.runtimes.extensionsInherited"));
  }
  lines.push(line("loginSource", loginSourceText(diagnostic.loginSource, t)));
  lines.push(line("homeMatchesAccount", yesNo(diagnostic.homeMatchesAccount, t)));
  lines.push(line("elapsed", `${diagnostic.elapsedMs} ms`));
  lines.push(line("failures", diagnostic.consecutiveFailures));
  lines.push(line("retryAt", diagnostic.retryAtMs === 0 ? t("ws.runtimeDiagnostic.none") : new Date(diagnostic.retryAtMs).toISOString()));
  if (stageReport) lines.push(stageReport);
  return lines.join("\n");
}
