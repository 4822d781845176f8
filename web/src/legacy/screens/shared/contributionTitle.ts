import type { Translate } from "../../../i18n";
import { CHAT_ID, GROUPS_ID, TASKS_ID, type NavigationContribution } from "../../model/navigation/contributions";

const CORE_LABEL_KEYS: Record<string, string> = { [CHAT_ID]: "zoneWorkbench", [GROUPS_ID]: "zoneGroups", [TASKS_ID]: "zoneAuto" };

/** A core entry's dictionary label, or a panel's own title. */
export function contributionTitle(contribution: NavigationContribution, t: Translate): string {
  const key = CORE_LABEL_KEYS[contribution.id];
  return key ? t(key) : (contribution.title ?? contribution.id);
}
