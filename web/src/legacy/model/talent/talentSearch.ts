// Finding talent in the catalogue: a word search over each blueprint's public
// record, a department filter, the department counts and the roster's paging.

import type { TalentDepartment } from "./talentDepartments";
import type { TalentBlueprint } from "./talentTypes";

export const MAX_SEARCH_TERMS = 8;
export const TALENT_PAGE = 48;

export type DepartmentFilter = TalentDepartment["id"];

const lower = (text: string): string => text.toLocaleLowerCase();

/** Everything a search looks at; the mission and quality bar are private brief material. */
function haystackOf(blueprint: TalentBlueprint): string {
  const pairs = [blueprint.name, blueprint.title, blueprint.bio].flatMap((pair) => [pair.en, pair.zh]);
  const lists = [blueprint.traits, blueprint.capabilities, blueprint.tasks].flatMap((pair) => [...pair.en, ...pair.zh]);
  return lower([blueprint.id, blueprint.username, blueprint.department, ...pairs, ...lists, ...blueprint.suggestedTools].join(" "));
}

// The catalogue never changes, so each record's haystack is built once.
const haystacks = new WeakMap<TalentBlueprint, string>();
function cachedHaystack(blueprint: TalentBlueprint): string {
  let found = haystacks.get(blueprint);
  if (found === undefined) {
    found = haystackOf(blueprint);
    haystacks.set(blueprint, found);
  }
  return found;
}

export function searchTerms(query: string): string[] {
  return lower(query.trim())
    .split(/\s+/u)
    .filter((term) => term !== "")
    .slice(0, MAX_SEARCH_TERMS);
}

export function searchTalent(catalogue: readonly TalentBlueprint[], query: string, department: DepartmentFilter): TalentBlueprint[] {
  const terms = searchTerms(query);
  return catalogue.filter((blueprint) => {
    if (department !== "all" && blueprint.department !== department) return false;
    if (terms.length === 0) return true;
    const haystack = cachedHaystack(blueprint);
    return terms.every((term) => haystack.includes(term));
  });
}

/** Blueprints per department over the whole catalogue; "all" counts every one. */
export function departmentCounts(catalogue: readonly TalentBlueprint[]): ReadonlyMap<DepartmentFilter, number> {
  const counts = new Map<DepartmentFilter, number>([["all", catalogue.length]]);
  for (const blueprint of catalogue) counts.set(blueprint.department, (counts.get(blueprint.department) ?? 0) + 1);
  return counts;
}

/** The roster's page: the shown results and how many remain after them. */
export function talentPage<T>(results: readonly T[], limit: number): { readonly shown: readonly T[]; readonly remaining: number } {
  return { shown: results.slice(0, limit), remaining: Math.max(0, results.length - limit) };
}

/** "NO. 01": a card's position in the result, from one. */
export const cardNumber = (index: number): string => `NO. ${String(index + 1).padStart(2, "0")}`;
