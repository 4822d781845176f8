// The header line of the assistant draft: what the colleague does now, for
// how long, and Stop.

import type { ConversationModel } from "../shared/conversationModel";
import { ElapsedCounter } from "./ElapsedCounter";
import { useWaitReading } from "./useWaitState";
import { draftLabel } from "./waitText";
import { useT } from "../../../i18n/TranslationContext";

export function DraftTimingLine({ model }: { model: ConversationModel }) {
  const { t } = useT();
  const reading = useWaitReading(model);
  if (!reading) return null;
  const { state, entry, report, conversation, view } = reading;
  const runtime = report?.runtime.id ?? "Tavo";
  const target = state.phase === "tool" ? state.activity?.targetLabel : undefined;
  const stoppable =
    view.workspace !== null && !view.loading && conversation.state === "running" && (!entry || entry.runId === conversation.runId);
  return (
    <span className="draft-timing" data-phase={state.phase}>
      <span>{draftLabel(t, state, runtime)}</span>
      {target && <span> · {target}</span>}
      {entry && state.showSeconds && (
        <>
          {" · "}
          <ElapsedCounter
            label={t("ws.wait.elapsed")}
            frozenMs={state.phase === "finalizing" ? state.elapsedMs : null}
            startedAtMs={entry.startedAtMs}
            clock={model.waitClock}
          />
        </>
      )}
      <button type="button" className="ui-button draft-stop" disabled={!stoppable} onClick={() => void model.cancel()}>
        {t("ws.wait.action.stop")}
      </button>
    </span>
  );
}
