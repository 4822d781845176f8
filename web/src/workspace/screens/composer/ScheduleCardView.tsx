// The schedule proposal in the thread: the reading of a recurring
// instruction, editable, created only when the user confirms.

import { useEffect, useSyncExternalStore } from "react";
import { noticeText } from "../../../ui/notice/noticeText";
import type { ConversationModel } from "../shared/conversationModel";
import { scheduleCardsOf } from "./scheduleCards";
import { useT } from "../../../i18n/TranslationContext";

export interface ScheduleCardViewProps {
  readonly model: ConversationModel;
  readonly scope: string;
  readonly agentId: string | null;
  readonly colleagueName: string;
  readonly colleagueSelected: boolean;
}

const NAME_LIMIT = 60;

export function ScheduleCardView({ model, scope, agentId, colleagueName, colleagueSelected }: ScheduleCardViewProps) {
  const { t, locale } = useT();
  const cards = scheduleCardsOf(model);
  const state = useSyncExternalStore(cards.subscribe, cards.getSnapshot);
  const supported = model.supportsColleagueSchedules();

  useEffect(() => {
    cards.forgetOtherScopes(scope);
    if (scope !== "" && supported) void cards.readFeatures(model, scope);
  }, [cards, model, scope, supported]);

  const { card, notice, creating, error } = state;
  const shown = card && card.scope === scope && card.agentId === agentId ? card : null;
  const noticeShown = notice && notice.scope === scope && notice.agentId === agentId ? notice : null;
  if (!shown) {
    return noticeShown ? (
      <p className="schedule-notice" role="status">
        {t("ws.scheduleDraft.createdNotice", { name: noticeShown.name })}
      </p>
    ) : null;
  }
  const draft = shown.draft;
  const blank = draft.name.trim() === "" || draft.schedule.trim() === "" || draft.task.trim() === "";
  const edit = (field: keyof typeof draft) => (event: { target: { value: string } }) => cards.edit({ ...draft, [field]: event.target.value });
  return (
    <section className="schedule-card" aria-label={t("ws.scheduleDraft.title")}>
      <h3>{t("ws.scheduleDraft.title")}</h3>
      <p className="schedule-card-colleague">
        {t("ws.scheduleDraft.colleague")} · {colleagueName}
      </p>
      <label>
        <span>{t("ws.scheduleDraft.name")}</span>
        <input value={draft.name} maxLength={NAME_LIMIT} disabled={creating} onChange={edit("name")} />
      </label>
      <label>
        <span>{t("ws.scheduleDraft.cron")}</span>
        <input value={draft.schedule} disabled={creating} onChange={edit("schedule")} spellCheck={false} />
      </label>
      <label>
        <span>{t("ws.scheduleDraft.tz")}</span>
        <input value={draft.tz} disabled={creating} onChange={edit("tz")} spellCheck={false} />
      </label>
      <label>
        <span>{t("ws.scheduleDraft.instruction")}</span>
        <textarea rows={3} value={draft.task} disabled={creating} onChange={edit("task")} />
      </label>
      {error !== "" && <p role="alert">{noticeText(error, t, locale)}</p>}
      <div className="schedule-card-actions">
        <button
          type="button"
          className="ui-button ui-button-primary"
          disabled={creating || blank}
          onClick={() => {
            if (supported && colleagueSelected && agentId) void cards.create(model, scope, agentId);
          }}
        >
          {t(creating ? "ws.scheduleDraft.creating" : "ws.scheduleDraft.create")}
        </button>
        <button
          type="button"
          className="ui-button"
          onClick={() => {
            const typed = cards.cancel();
            if (typed !== null) model.setDraft(typed);
          }}
        >
          {t("ws.rf.cancel")}
        </button>
      </div>
    </section>
  );
}
