// The schedule picker: once, every day, every week or every interval, in a
// chosen IANA zone. A record it cannot show is kept as it is until the user
// deliberately switches to the picker.

import { originalText, type PickerMode, type PickerValue } from "./scheduleTime";
import "../features/features.css";
import { useT } from "../../../../i18n/TranslationContext";

export interface ScheduleTimePickerProps {
  readonly value: PickerValue;
  readonly onChange: (value: PickerValue) => void;
}

const MODES: readonly [Exclude<PickerMode, "unsupported">, string][] = [
  ["once", "ws.schedules.once"],
  ["daily", "ws.schedules.daily"],
  ["weekly", "ws.schedules.weekly"],
  ["interval", "ws.schedules.interval"],
];

export function ScheduleTimePicker({ value, onChange }: ScheduleTimePickerProps) {
  const { t } = useT();
  const set = (change: Partial<PickerValue>) => onChange({ ...value, ...change });
  if (value.mode === "unsupported") {
    return (
      <div className="schedule-picker">
        <p className="settings-note">
          {t("ws.schedules.unsupportedValue")}: <code className="settings-mono">{originalText(value.original)}</code>
        </p>
        <button type="button" className="ui-button" onClick={() => onChange({ ...value, mode: "once", original: undefined })}>
          {t("ws.schedules.usePicker")}
        </button>
      </div>
    );
  }
  const toggleDay = (day: number, on: boolean) =>
    set({ weekdays: on ? [...value.weekdays, day].sort((a, b) => a - b) : value.weekdays.filter((entry) => entry !== day) });
  return (
    <div className="schedule-picker settings-form">
      <label>
        {t("ws.schedules.frequency")}
        <select value={value.mode} onChange={(event) => set({ mode: event.target.value as PickerMode })}>
          {MODES.map(([mode, key]) => (
            <option key={mode} value={mode}>
              {t(key)}
            </option>
          ))}
        </select>
      </label>
      {value.mode === "once" && (
        <label>
          {t("ws.schedules.date")}
          <input type="date" value={value.date} onChange={(event) => set({ date: event.target.value })} />
        </label>
      )}
      {value.mode !== "interval" && (
        <label>
          {t("ws.schedules.localTime")}
          <input type="time" value={value.time} onChange={(event) => set({ time: event.target.value })} />
        </label>
      )}
      {value.mode === "weekly" && (
        <fieldset className="schedule-weekdays">
          <legend>{t("ws.schedules.weekdays")}</legend>
          {[0, 1, 2, 3, 4, 5, 6].map((day) => (
            <label key={day}>
              <input type="checkbox" checked={value.weekdays.includes(day)} onChange={(event) => toggleDay(day, event.target.checked)} />
              {t(`ws.schedules.weekday.${day}`)}
            </label>
          ))}
        </fieldset>
      )}
      {value.mode === "interval" && (
        <label>
          {t("ws.schedules.every")}
          <span className="schedule-interval">
            <input
              type="number"
              inputMode="numeric"
              min={value.intervalUnit === "minutes" ? 15 : 1}
              step={1}
              value={value.interval}
              onChange={(event) => set({ interval: event.target.value })}
            />
            <select value={value.intervalUnit} onChange={(event) => set({ intervalUnit: event.target.value as PickerValue["intervalUnit"] })}>
              <option value="minutes">{t("ws.schedules.minutes")}</option>
              <option value="hours">{t("ws.schedules.hours")}</option>
            </select>
          </span>
        </label>
      )}
      <label>
        {t("ws.schedules.tz")}
        <input type="text" spellCheck={false} value={value.tz} onChange={(event) => set({ tz: event.target.value })} />
      </label>
      <p className="settings-note">{t("ws.schedules.localTimeNote")}</p>
    </div>
  );
}
