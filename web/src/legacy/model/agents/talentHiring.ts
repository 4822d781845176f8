// Hiring from a talent blueprint: the form it starts from and the blueprints
// the active Space already has on its team.

import { blueprintInstructions, blueprintProfile, blueprintProvenance } from "../talent/talent-blueprint";
import type { TalentBlueprint, TalentLocale } from "../talent/talentTypes";
import type { AgentEntry } from "./agentRecords";
import type { HireForm } from "./hiring";

/** The blueprint ids carried by agents of the active Space; other Spaces' hires do not count. */
export function hiredBlueprintIds(agents: readonly AgentEntry[], spaceId: string): string[] {
  const ids = new Set<string>();
  for (const agent of agents) {
    const id = agent.blueprint?.id;
    if (typeof id === "string" && (agent.spaceId ?? spaceId) === spaceId) ids.add(id);
  }
  return [...ids];
}

/** The hiring form filled from the blueprint's profile in the interface language. */
export function blueprintHireForm(blueprint: TalentBlueprint, locale: TalentLocale, runtimeId: string | null): HireForm {
  const profile = blueprintProfile(blueprint, locale);
  return {
    username: blueprint.username,
    displayName: profile.displayName,
    title: profile.title,
    bio: profile.bio,
    traits: profile.traits.join(", "),
    emoji: profile.emoji,
    character: profile.character,
    accent: profile.accent,
    brief: blueprintInstructions(blueprint),
    runtimeId,
    blueprint: { ...blueprintProvenance(blueprint) },
    avatar: profile.avatar,
  };
}
