import { useT } from "../../../i18n/TranslationContext";

// The colleague search of the responder chooser and the member picker.
export function MemberSearch({ value, onChange }: { value: string; onChange: (value: string) => void }) {
  const { t } = useT();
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
