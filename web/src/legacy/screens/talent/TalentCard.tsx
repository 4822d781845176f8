// One candidate in the roster. Selecting it opens the dossier; it never hires.

import { AgentPortrait } from "../../../ui/portrait/AgentPortrait";
import { pickLocalized } from "../../model/talent/talent-blueprint";
import { departmentLabel } from "../../model/talent/talentDepartments";
import type { TalentBlueprint, TalentLocale } from "../../model/talent/talentTypes";
import { blueprintIdentity, blueprintPortraitRef, cardFooter, cardLabel, tierLabel, type TalentTexts } from "./talentLabels";

export interface TalentCardProps {
  readonly blueprint: TalentBlueprint;
  readonly number: string;
  readonly locale: TalentLocale;
  readonly texts: TalentTexts;
  readonly hired: boolean;
  readonly onSelect: (card: HTMLButtonElement) => void;
}

export function TalentCard({ blueprint, number, locale, texts, hired, onSelect }: TalentCardProps) {
  const identity = blueprintIdentity(blueprint, locale);
  return (
    <li>
      <button
        type="button"
        className="talent-card"
        data-blueprint-id={blueprint.id}
        aria-label={cardLabel(blueprint, locale, texts)}
        onClick={(event) => onSelect(event.currentTarget)}
      >
        <span className="talent-card-top">
          <span className="talent-card-number">{number}</span>
          <span className="talent-tier">{tierLabel(blueprint, texts)}</span>
        </span>
        <AgentPortrait agentRef={blueprintPortraitRef(blueprint)} name={identity.displayName} identity={identity} size="medium" />
        <small className="talent-card-department">{pickLocalized(departmentLabel(blueprint.department), locale)}</small>
        <strong>{identity.displayName}</strong>
        <span className="talent-card-title">{identity.title}</span>
        <span className="talent-card-bio">{identity.bio}</span>
        <span className="talent-card-capabilities">
          {pickLocalized(blueprint.capabilities, locale)
            .slice(0, 2)
            .map((capability) => (
              <span key={capability}>{capability}</span>
            ))}
        </span>
        <span className="talent-card-footer">{cardFooter(hired, texts)}</span>
      </button>
    </li>
  );
}
