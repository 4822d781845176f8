// A retry that waits out the Core's cooldown after repeated start failures.
// It counts down on its own and only ever acts on a click.

import { useEffect, useState } from "react";
import type { RuntimeFailureRecord } from "../../model/runs/runtimeFailure";
import { useT } from "../../../i18n/TranslationContext";

export interface CooldownRetryProps {
  readonly diagnostic: RuntimeFailureRecord;
  readonly disabled: boolean;
  readonly label?: string;
  readonly onRetry: () => void;
}

export function cooldownRemaining(diagnostic: RuntimeFailureRecord, nowMs: number): number {
  return Math.max(0, diagnostic.retryAtMs - nowMs);
}

export function CooldownRetry({ diagnostic, disabled, label, onRetry }: CooldownRetryProps) {
  const { t } = useT();
  const [now, setNow] = useState(() => Date.now());
  const remaining = cooldownRemaining(diagnostic, now);
  useEffect(() => {
    if (remaining <= 0) return;
    const timer = setTimeout(() => setNow(Date.now()), Math.min(remaining, 1_000));
    return () => clearTimeout(timer);
  }, [remaining]);
  const cooling = remaining > 0;
  return (
    <>
      {cooling && (
        <p className="cards-cooldown" role="status">
          {t("ws.runtimeDiagnostic.cooldown", { seconds: Math.ceil(remaining / 1_000) })}
        </p>
      )}
      <button
        type="button"
        className="ui-button ui-button-primary"
        disabled={disabled || cooling}
        onClick={() => {
          if (!disabled && cooldownRemaining(diagnostic, Date.now()) <= 0) onRetry();
        }}
      >
        {label ?? t("ws.resume.retry")}
      </button>
    </>
  );
}
