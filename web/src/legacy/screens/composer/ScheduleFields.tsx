// The four fields of a schedule, shared by the confirmation card and the
// colleague panel's editor.

import { forwardRef } from "react";
import type { Locale } from "../../model/composer/runtimeTexts";
import { scheduleText } from "../../model/composer/scheduleTexts";

export const SCHEDULE_NAME_LIMIT = 60;

export interface ScheduleFieldValues {
  readonly name: string;
  readonly schedule: string;
  readonly tz: string;
  readonly task: string;
}

export interface ScheduleFieldsProps<T extends ScheduleFieldValues> {
  readonly locale: Locale;
  readonly value: T;
  readonly disabled: boolean;
  readonly onChange: (next: T) => void;
}

function ScheduleFieldsWith<T extends ScheduleFieldValues>({ locale, value, disabled, onChange }: ScheduleFieldsProps<T>, first: React.Ref<HTMLInputElement>) {
  const set = (key: keyof ScheduleFieldValues) => (event: { target: { value: string } }) => onChange({ ...value, [key]: event.target.value });
  return (
    <div className="schedule-fields">
      <label>
        {scheduleText(locale, "name")}
        <input ref={first} value={value.name} maxLength={SCHEDULE_NAME_LIMIT} disabled={disabled} onChange={set("name")} />
      </label>
      <label>
        {scheduleText(locale, "schedule")}
        <input value={value.schedule} disabled={disabled} onChange={set("schedule")} />
      </label>
      <label>
        {scheduleText(locale, "timezone")}
        <input value={value.tz} disabled={disabled} onChange={set("tz")} />
      </label>
      <label>
        {scheduleText(locale, "instruction")}
        <textarea value={value.task} disabled={disabled} onChange={set("task")} />
      </label>
    </div>
  );
}

export const ScheduleFields = forwardRef(ScheduleFieldsWith) as <T extends ScheduleFieldValues>(
  props: ScheduleFieldsProps<T> & { ref?: React.Ref<HTMLInputElement> },
) => React.ReactElement;
