import type { Translate } from "../../../i18n/translator";

// The colleague search of the responder chooser and the member picker.
export function MemberSearch({ value, onChange, t }: { value: string; onChange: (value: string) => void; t: Translate }) {
  return (
    <input
      type="search"
      className="channel-input"
      aria-label={t("ws.channels.searchMembers")}
      placeholder={t("ws.channels.searchMembers")}
      value={value}
      onChange={(event) => onChange(event.target.value)}
    />
  );
}
