// A scheduled run, read-only, with the way to continue it by hand.

import { useT } from "../../../i18n/TranslationContext";
import type { RunReplay as Replay } from "../../model/automations/AutomationBoard";
import type { ExecutionView } from "../../model/window/storedPreferences";
import { SessionTranscript } from "../conversation/SessionTranscript";

export interface RunReplayProps {
  readonly replay: Replay;
  readonly displayMode: ExecutionView;
  readonly onBack: () => void;
  readonly onFork: () => void;
}

export function RunReplay({ replay, displayMode, onBack, onFork }: RunReplayProps) {
  const { t } = useT();
  const { run } = replay;
  return (
    <section className="automation-replay" aria-label={run.title ?? run.jobName ?? run.id}>
      <header className="automation-replay-head">
        <button type="button" className="ui-button" onClick={onBack}>
          {t("backToBoard")}
        </button>
        <span className="automation-replay-source">{run.sourceName || "auto"}</span>
        <strong>{run.title ?? run.jobName ?? ""}</strong>
        <span className="automation-badge">{t("readonlyAuto")}</span>
        <button type="button" className="ui-button" disabled={replay.forking} onClick={onFork}>
          {`⑂ ${t("forkFromHere")}`}
        </button>
      </header>
      <SessionTranscript sessionId={run.id} items={replay.items} busy={false} assistantName="Tavo" taskState={null} displayMode={displayMode} />
    </section>
  );
}
