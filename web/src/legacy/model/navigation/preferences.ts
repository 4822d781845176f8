// The user's choices about the rail: which entries show and in which order,
// kept under "tavo.navigation.v1". Every update answers a new record and
// keeps what it says about entries it does not know (a disabled plugin's
// panels come back as they were).

import { CHAT_ID, CORE_CONTRIBUTIONS, GROUPS_ID, type NavigationContribution } from "./contributions";

export const NAVIGATION_KEY = "tavo.navigation.v1";
const RETIRED_PROJECTS_ID = "core.projects";

export interface NavigationPreferences {
  readonly version: 1;
  readonly order: readonly string[];
  readonly hidden: readonly string[];
  readonly shown: readonly string[];
}

export const DEFAULT_NAVIGATION: NavigationPreferences = { version: 1, order: [], hidden: [], shown: [] };

function idList(value: unknown): string[] {
  if (!Array.isArray(value)) return [];
  const ids: string[] = [];
  for (const item of value) {
    if (typeof item === "string" && item.trim() !== "" && !ids.includes(item)) ids.push(item);
  }
  return ids;
}

export function parseNavigationPreferences(text: string | null): NavigationPreferences {
  if (text === null) return DEFAULT_NAVIGATION;
  let record: unknown;
  try {
    record = JSON.parse(text);
  } catch {
    return DEFAULT_NAVIGATION;
  }
  if (typeof record !== "object" || record === null || (record as { version?: unknown }).version !== 1) return DEFAULT_NAVIGATION;
  const fields = record as Record<string, unknown>;
  let order = idList(fields.order);
  let hidden = idList(fields.hidden);
  let shown = idList(fields.shown);
  if ([order, hidden, shown].some((list) => list.includes(RETIRED_PROJECTS_ID))) {
    const keep = (id: string) => id !== RETIRED_PROJECTS_ID;
    order = order.filter(keep);
    hidden = hidden.filter(keep);
    shown = shown.filter(keep);
  }
  return { version: 1, order, hidden: hidden.filter((id) => id !== CHAT_ID), shown: shown.filter((id) => id !== CHAT_ID) };
}

export function orderContributions(contributions: readonly NavigationContribution[], prefs: NavigationPreferences): NavigationContribution[] {
  const byId = new Map(contributions.map((contribution) => [contribution.id, contribution]));
  const named = prefs.order.flatMap((id) => byId.get(id) ?? []);
  const rest = contributions.filter((contribution) => !prefs.order.includes(contribution.id));
  // Array sort is stable, so ties keep their given order.
  return [...named, ...[...rest].sort((a, b) => a.defaultOrder - b.defaultOrder)];
}

export function isContributionVisible(contribution: NavigationContribution, prefs: NavigationPreferences): boolean {
  if (!contribution.canHide) return true;
  if (prefs.hidden.includes(contribution.id)) return false;
  return contribution.defaultVisible || prefs.shown.includes(contribution.id);
}

export function visibleContributions(contributions: readonly NavigationContribution[], prefs: NavigationPreferences): NavigationContribution[] {
  return orderContributions(contributions, prefs).filter((contribution) => isContributionVisible(contribution, prefs));
}

export function filterForOrganization(
  contributions: readonly NavigationContribution[],
  { hasOrganizationWorkspace }: { hasOrganizationWorkspace: boolean },
): NavigationContribution[] {
  return hasOrganizationWorkspace ? [...contributions] : contributions.filter((contribution) => contribution.id !== GROUPS_ID);
}

function keptLists(contributions: readonly NavigationContribution[], prefs: NavigationPreferences) {
  const byId = new Map(contributions.map((contribution) => [contribution.id, contribution]));
  const hidden = prefs.hidden.filter((id) => {
    const known = byId.get(id);
    return !known || known.canHide;
  });
  const shown = prefs.shown.filter((id) => {
    const known = byId.get(id);
    return !known || (known.canHide && !known.defaultVisible);
  });
  return { hidden, shown };
}

// Known ids take the new order's places in turn; unknown ids stay put.
function mergeOrder(contributions: readonly NavigationContribution[], stored: readonly string[], displayed: readonly string[]): string[] {
  const known = new Set(contributions.map((contribution) => contribution.id));
  const next = [...displayed];
  const merged = stored.map((id) => (known.has(id) ? next.shift() : id)).filter((id): id is string => id !== undefined);
  return [...merged, ...next];
}

const ids = (contributions: readonly NavigationContribution[]) => contributions.map((contribution) => contribution.id);

export function setContributionVisibility(
  contributions: readonly NavigationContribution[],
  prefs: NavigationPreferences,
  id: string,
  visible: boolean,
): NavigationPreferences {
  const contribution = contributions.find((entry) => entry.id === id);
  if (!contribution || (!visible && !contribution.canHide)) return prefs;
  const kept = keptLists(contributions, prefs);
  let hidden = kept.hidden.filter((entry) => entry !== id);
  let shown = kept.shown.filter((entry) => entry !== id);
  if (visible) {
    if (!contribution.defaultVisible) shown = [...shown, id];
  } else {
    hidden = [...hidden, id];
  }
  const order = mergeOrder(contributions, prefs.order, ids(orderContributions(contributions, prefs)));
  return { version: 1, order, hidden, shown };
}

export function moveContribution(
  contributions: readonly NavigationContribution[],
  prefs: NavigationPreferences,
  id: string,
  delta: number,
): NavigationPreferences {
  const displayed = ids(orderContributions(contributions, prefs));
  const from = displayed.indexOf(id);
  const to = from + delta;
  if (from < 0 || to < 0 || to >= displayed.length) return prefs;
  [displayed[from], displayed[to]] = [displayed[to]!, displayed[from]!];
  return { version: 1, order: mergeOrder(contributions, prefs.order, displayed), ...keptLists(contributions, prefs) };
}

export function resetNavigation(contributions: readonly NavigationContribution[], prefs: NavigationPreferences): NavigationPreferences {
  const given = new Set(ids(contributions));
  const kept = keptLists(contributions, prefs);
  const keep = (id: string) => !given.has(id);
  return { version: 1, order: prefs.order.filter(keep), hidden: kept.hidden.filter(keep), shown: kept.shown.filter(keep) };
}

const ZONE_PLACES = new Set(["chat", "projects", "auto", "groups", "office"]);

/** The place to show for a remembered one: a visible core place, else the first visible core entry's. */
export function resolvePlace(
  place: string,
  prefs: NavigationPreferences,
  core: readonly NavigationContribution[] = CORE_CONTRIBUTIONS,
): string {
  if (place === "settings") return "settings";
  const visibleCore = visibleContributions(core, prefs);
  if (place === "projects" && visibleCore.some((entry) => entry.id === CHAT_ID)) return "projects";
  if (ZONE_PLACES.has(place) && visibleCore.some((entry) => entry.target === place)) return place;
  return visibleCore[0]?.target ?? "settings";
}
