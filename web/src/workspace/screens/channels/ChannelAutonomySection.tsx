// A group's proactive-reply preferences: a draft of the saved record that
// follows it until edited, applied in one write.

import { useEffect, useState } from "react";
import type { ChannelModel } from "../../model/channels/ChannelModel";
import type { ChannelAutonomy } from "../../model/channels/channelRecords";
import type { ChannelViewState } from "../../model/channels/channelViewState";
import type { ChannelColleague } from "./colleagues";
import { useT } from "../../../i18n/TranslationContext";

export interface ChannelAutonomySectionProps {
  readonly view: ChannelViewState;
  readonly model: ChannelModel;
  readonly colleagues: readonly ChannelColleague[];
  readonly disabled: boolean;
  // The page clock, for the pause.
  readonly now?: () => number;
}

interface Draft {
  // A stored "ambient" mode stays as it is until the user picks another.
  readonly mode: "off" | "mention" | "ambient";
  readonly mutedAgentIds: readonly string[];
  readonly pausedUntil: string | null;
}

export const PAUSE_MS = 1_800_000;

const MODE_TEXT = {
  mention: "ws.channels.autonomyMentionDefault",
  off: "ws.channels.autonomyOff",
  ambient: "ws.channels.autonomyAmbientUnavailable",
} as const;

function draftOf(record: ChannelAutonomy): Draft {
  return { mode: record.mode, mutedAgentIds: [...record.mutedAgentIds], pausedUntil: record.pausedUntil ?? null };
}

const textOf = (draft: Draft) => JSON.stringify({ ...draft, mutedAgentIds: [...draft.mutedAgentIds].sort() });

export function ChannelAutonomySection({ view, model, colleagues, disabled, now = Date.now }: ChannelAutonomySectionProps) {
  const { t, phrase } = useT();
  const record = view.channel?.channel.autonomy;
  const recordText = record ? JSON.stringify(record) : "";
  const [start, setStart] = useState({ text: recordText, draft: record ? draftOf(record) : null });
  const [draft, setDraft] = useState<Draft | null>(start.draft);
  const [refused, setRefused] = useState(false);
  const edited = draft !== null && start.draft !== null && textOf(draft) !== textOf(start.draft);

  // Unedited, the draft follows the saved record.
  useEffect(() => {
    if (edited || !record) return;
    setStart({ text: recordText, draft: draftOf(record) });
    setDraft(draftOf(record));
    // The record's text stands for the record.
  }, [recordText, edited]);

  if (!record || !draft || !model.supportsAutonomy() || view.channelId === null) return null;
  const conflict = edited && recordText !== start.text;
  const locked =
    disabled ||
    view.loading ||
    view.saving ||
    view.pending !== null ||
    view.queueAction !== null ||
    view.queueUnknown ||
    view.autonomySaving ||
    view.autonomyUnknown ||
    conflict;
  const edit = (change: Partial<Draft>) => {
    setRefused(false);
    setDraft({ ...draft, ...change });
  };
  const paused = draft.pausedUntil !== null && Date.parse(draft.pausedUntil) > now();
  const members = colleagues.filter((colleague) => record && view.channel?.channel.memberIds.includes(colleague.agentId));
  const apply = async () => {
    const saved = await model.updateAutonomy(
      { mode: draft.mode, mutedAgentIds: [...draft.mutedAgentIds], pausedUntil: draft.pausedUntil },
      { scope: view.scope, channelId: view.channelId },
    );
    const current = model.getSnapshot().channel?.channel.autonomy;
    if (saved && current) {
      setStart({ text: JSON.stringify(current), draft: draftOf(current) });
      setDraft(draftOf(current));
    } else if (!saved) {
      setRefused(true);
    }
  };

  return (
    <details className="channel-autonomy">
      <summary>
        {t("ws.channels.autonomy")} · {t(MODE_TEXT[record.mode])}
      </summary>
      <fieldset disabled={locked}>
        <p className="channel-hint">{t("ws.channels.autonomyExplicitUnaffected")}</p>
        <label className="channel-field">
          <span>{t("ws.channels.autonomyMode")}</span>
          <select className="channel-input" value={draft.mode} onChange={(event) => edit({ mode: event.target.value === "mention" ? "mention" : "off" })}>
            {draft.mode === "ambient" && (
              <option value="ambient" disabled>
                {t(MODE_TEXT.ambient)}
              </option>
            )}
            <option value="mention">{t(MODE_TEXT.mention)}</option>
            <option value="off">{t(MODE_TEXT.off)}</option>
          </select>
        </label>
        <div>
          <button
            type="button"
            className="channel-button"
            onClick={() => edit({ pausedUntil: paused ? null : new Date(now() + PAUSE_MS).toISOString() })}
          >
            {t(paused ? "ws.channels.autonomyResume" : "ws.channels.autonomyPause30")}
          </button>
        </div>
        <ul className="channel-checklist">
          {members.map((member) => (
            <li key={member.agentId}>
              <label>
                <input
                  type="checkbox"
                  checked={draft.mutedAgentIds.includes(member.agentId)}
                  onChange={(event) =>
                    edit({
                      mutedAgentIds: event.target.checked
                        ? [...draft.mutedAgentIds, member.agentId]
                        : draft.mutedAgentIds.filter((id) => id !== member.agentId),
                    })
                  }
                />
                <span>{t("ws.channels.autonomyMuteNamed", { name: member.identity.displayName })}</span>
              </label>
            </li>
          ))}
        </ul>
        <p className="channel-hint">{t("ws.channels.autonomyAmbientUnavailable")}</p>
      </fieldset>
      {(conflict || refused) && (
        <p className="channel-error" role="alert">
          {phrase("changeFailed")}
        </p>
      )}
      {view.autonomyUnknown && (
        <div className="channel-notice" role="alert">
          <span>{t("ws.channels.autonomyUnknown")}</span>
          <button type="button" className="channel-button" disabled={view.autonomyChecking || disabled} onClick={() => void model.verifyAutonomy()}>
            {t("ws.channels.autonomyVerify")}
          </button>
        </div>
      )}
      <div className="channel-card-actions">
        <span className="channel-hint">{edited ? t("ws.rf.unsaved", { fields: t("ws.channels.autonomy") }) : t("ws.rf.saved")}</span>
        {edited && (
          <button type="button" className="channel-button" onClick={() => {
              setStart({ text: recordText, draft: draftOf(record) });
              setDraft(draftOf(record));
            }}>
            {phrase("revert")}
          </button>
        )}
        <button type="button" className="channel-button channel-button-primary" disabled={!edited || conflict || locked} onClick={() => void apply()}>
          {t("ws.rf.apply")}
        </button>
      </div>
    </details>
  );
}
