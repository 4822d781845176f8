import { statusMark } from "../../model/team/teamRules";

const GLYPHS = { active: "●", complete: "✓", stopped: "○" } as const;

export function StatusMark({ status }: { readonly status?: string }) {
  const mark = statusMark(status);
  return (
    <span className={`team-status team-status-${mark}`} data-mark={mark} aria-hidden="true">
      {GLYPHS[mark]}
    </span>
  );
}
