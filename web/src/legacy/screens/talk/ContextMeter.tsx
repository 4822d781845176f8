// How full the conversation's context window is, from 70 % on, with the
// button that compacts it.
import { useT } from "../../../i18n/TranslationContext";
import type { ContextMeter as Meter } from "../../model/turns/talkState";
import { talkTexts } from "./talkTexts";

const SHOWN_FROM = 70;
const HOT_FROM = 80;

export interface ContextMeterProps {
  readonly meter: Meter | undefined;
  readonly busy: boolean;
  readonly onCompact: () => void;
}

export function ContextMeter({ meter, busy, onCompact }: ContextMeterProps) {
  const { t, locale } = useT();
  if (!meter || !(meter.pct >= SHOWN_FROM)) return null;
  const n = (value: number) => value.toLocaleString(locale);
  const title = `${t("ctxTip")} — ${n(meter.lastInput)} / ${n(meter.window)} ${talkTexts(locale).tokens}`;
  return (
    <div className="talk-meter" data-tone={meter.pct >= HOT_FROM ? "hot" : undefined} title={title}>
      <span className="talk-meter-bar" aria-hidden="true">
        <span style={{ width: `${Math.min(meter.pct, 100)}%` }} />
      </span>
      <span>{meter.pct}%</span>
      <button type="button" className="ui-button" disabled={busy} onClick={onCompact}>
        {t("compact")}
      </button>
    </div>
  );
}
