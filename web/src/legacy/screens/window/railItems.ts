// The rail's buttons from the offered entries and the window state.

import type { Translate } from "../../../i18n";
import { CHAT_ID, type NavigationContribution } from "../../model/navigation/contributions";
import { visibleContributions } from "../../model/navigation/preferences";
import type { WindowState } from "../../model/window/LegacyWindowModel";
import { contributionTitle } from "../shared/contributionTitle";
import type { RailItem } from "./NavigationRail";


export function railItems(offered: readonly NavigationContribution[], state: WindowState, t: Translate): RailItem[] {
  const anyUnseen = state.sessions.some((session) => state.unseenResults.has(session.id));
  return visibleContributions(offered, state.navigation).map((contribution) => {
    const active =
      contribution.id === CHAT_ID ? state.zone === "chat" || state.zone === "projects" : contribution.target === state.zone;
    const badge =
      contribution.id === CHAT_ID && anyUnseen
        ? ({ kind: "dot" } as const)
        : contribution.target === "auto"
          ? ({ kind: "count", count: state.unseenRunCount } as const)
          : undefined;
    return { id: contribution.id, label: contributionTitle(contribution, t), icon: contribution.icon, shortcut: contribution.shortcut, active, badge };
  });
}
