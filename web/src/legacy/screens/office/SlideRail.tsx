// The deck's slides, numbered, with their block counts and layout issues.

import { useT } from "../../../i18n/TranslationContext";
import type { Deck } from "../../model/office/deckEdit";
import { layoutFindingKey, type LayoutIssue } from "../../model/office/layoutFindings";

export interface SlideRailProps {
  readonly deck: Deck;
  readonly current: number;
  readonly issues: readonly LayoutIssue[];
  readonly onSelect: (index: number) => void;
}

const issuesOf = (issues: readonly LayoutIssue[], slideId: string, page: number) => issues.filter((issue) => (issue.slideId ? issue.slideId === slideId : issue.page === page));

export function SlideRail({ deck, current, issues, onSelect }: SlideRailProps) {
  const { t } = useT();
  return (
    <ol className="presentation-rail">
      {deck.slides.map((slide, index) => {
        const own = issuesOf(issues, slide.id, index + 1);
        const findings = own.flatMap((issue) => issue.findings);
        return (
          <li key={slide.id || index}>
            <button type="button" className="presentation-rail-slide" aria-current={index === current} data-slide-id={slide.id} onClick={() => onSelect(index)}>
              <span className="presentation-rail-number">{String(index + 1).padStart(2, "0")}</span>
              <span className="presentation-rail-title">{slide.takeawayTitle}</span>
              <span className="presentation-rail-blocks">
                {slide.blocks.length} {t("presentationBlocks")}
              </span>
              {findings.length > 0 && (
                <span className="presentation-rail-issues" title={t(layoutFindingKey(findings[0]?.code ?? ""))}>
                  {findings.length}
                </span>
              )}
            </button>
          </li>
        );
      })}
    </ol>
  );
}
