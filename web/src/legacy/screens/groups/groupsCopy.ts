// The desk views' texts: each copy key is the dictionary key "groups" with
// the copy key's first letter capitalised.

import type { Translate } from "../../../i18n";

const COPY_KEYS = [
  "sidebarTitle", "disabled", "sidebarHint", "eyebrow", "title", "description", "entryVisible", "entryVisibleHint", "remoteOff", "remoteOffHint",
  "publicTitle", "publicHint", "organizationTitle", "organizationHint", "boundaryTitle", "boundaryHint", "manage", "hide", "directoryLoading",
  "directoryError", "retry", "organizations", "noOrganizations", "noOrganizationsHint", "manageOrganizations", "activeOrganization",
  "selectedOrganization", "deskConnected", "deskNotConnected", "deskNeedsRebind", "switchingOrganization", "readOnly", "managed",
  "joinOrganization", "readyTitle", "readyHint", "readBoard", "readingBoard", "refreshBoard", "registrationTitle", "registrationHint",
  "rebindHint", "legacyUnbound", "tasksMetric", "agentsMetric", "activityMetric", "circlesMetric", "lastRead", "truncated", "noTasks",
  "noTasksHint", "taskDetails", "backToBoard", "pinnedOrganization", "taskTimeline", "noTimeline", "createdBy", "claimedBy", "risk",
  "stateOpen", "stateClaimed", "stateBlocked", "stateWaitingUser", "stateWaitingRelease", "stateWaitingVerification", "stateReview",
  "stateDone", "stateCancelled", "kindFeedback", "kindDispatch", "riskLow", "riskHigh", "createWork", "createFeedback", "createTask",
  "createTitle", "createTitlePlaceholder", "createBody", "createBodyPlaceholder", "priority", "severity", "priorityUrgent", "priorityHigh",
  "priorityNormal", "priorityLow", "severityCritical", "severityMajor", "severityMinor", "severityCosmetic", "taskActions", "claimTask",
  "reclaimTask", "claimExpiredHint", "riskApprovalRequired", "acknowledgeRisk", "acknowledgeRiskConfirm", "moveTo", "actionNote",
  "actionNotePlaceholder", "releaseVersion", "verificationSteps", "applyTransition", "cancelTask", "cancelConfirm", "addComment",
  "commentPlaceholder", "comments", "noComments", "saving", "manageUnavailable", "taskSessionOwned", "occurrence", "sources", "diffs", "sla",
] as const;

export type GroupsCopyKey = (typeof COPY_KEYS)[number];
export type GroupsCopy = Readonly<Record<GroupsCopyKey, string>> & { readonly locale: "en" | "zh" };

export function groupsCopy(t: Translate, locale: "en" | "zh"): GroupsCopy {
  const entries = COPY_KEYS.map((key) => [key, t(`groups${key[0]!.toUpperCase()}${key.slice(1)}`)] as const);
  return { ...(Object.fromEntries(entries) as Record<GroupsCopyKey, string>), locale };
}

const camel = (value: string) => value.replace(/_([a-z])/g, (_match, letter: string) => letter.toUpperCase());
const capital = (value: string) => value[0]!.toUpperCase() + value.slice(1);

/** The label of a desk state, priority or severity value. */
export function valueLabel(copy: GroupsCopy, family: "state" | "priority" | "severity", value: string): string {
  const key = `${family}${capital(camel(value || "x"))}`;
  return Object.hasOwn(copy, key) ? copy[key as GroupsCopyKey] : value;
}
