// A candidate's dossier: who the role is, what it can deliver, the boundary
// it is hired under and where its blueprint comes from.

import { useEffect, useRef, type ReactNode } from "react";
import { focusableIn, cycleFocus } from "../../../ui/dialog/focusCycle";
import { AgentPortrait } from "../../../ui/portrait/AgentPortrait";
import { blueprintLicenceText, pickLocalized } from "../../model/talent/talent-blueprint";
import type { TalentBlueprint, TalentLocale } from "../../model/talent/talentTypes";
import { blueprintIdentity, blueprintPortraitRef, budgetText, curationLine, riskText, sourceRows, toolsNote, type TalentTexts } from "./talentLabels";

export interface TalentDossierProps {
  readonly blueprint: TalentBlueprint;
  readonly locale: TalentLocale;
  readonly texts: TalentTexts;
  readonly hired: boolean;
  readonly suspended: boolean;
  readonly onClose: () => void;
  readonly onHire: (blueprint: TalentBlueprint) => void;
}

function Section({ number, title, children }: { readonly number: string; readonly title: string; readonly children: ReactNode }) {
  return (
    <section className="talent-dossier-section">
      <h4>
        <span>{number}</span> {title}
      </h4>
      {children}
    </section>
  );
}

export function TalentDossier({ blueprint, locale, texts, hired, suspended, onClose, onHire }: TalentDossierProps) {
  const dialog = useRef<HTMLDivElement>(null);
  const identity = blueprintIdentity(blueprint, locale);
  const curation = curationLine(blueprint, texts);

  useEffect(() => {
    const root = dialog.current;
    if (!root || suspended) return;
    (focusableIn(root)[0] ?? root).focus();
    // Only a newly shown candidate takes the focus, not the end of a suspension.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [blueprint.id]);

  return (
    <div className="talent-dossier-backdrop" onMouseDown={(event) => event.target === event.currentTarget && onClose()}>
      <div
        ref={dialog}
        className="talent-dossier"
        role="dialog"
        aria-modal={!suspended}
        aria-label={texts.dossier}
        tabIndex={-1}
        onKeyDown={(event) => {
          if (!suspended) cycleFocus(dialog.current!, event);
        }}
      >
        <header className="talent-dossier-head">
          <span className={`talent-stamp${hired ? " is-hired" : ""}`}>{hired ? texts.stampHired : texts.stampAvailable}</span>
          <button type="button" className="ui-button" aria-label={texts.closeDossier} title={texts.closeDossier} onClick={onClose}>
            ×
          </button>
        </header>
        <AgentPortrait agentRef={blueprintPortraitRef(blueprint)} name={identity.displayName} identity={identity} size="large" />
        <small className="talent-username">@{blueprint.username}</small>
        <h3>{identity.displayName}</h3>
        <p className="talent-dossier-title">{identity.title}</p>
        <p>{identity.bio}</p>
        <p className="talent-curation">
          <strong>{curation.line}</strong> {curation.note}
        </p>
        <ul className="talent-traits">
          {identity.traits!.map((trait) => (
            <li key={trait}>#{trait}</li>
          ))}
        </ul>
        <Section number="01" title={texts.capabilityFile}>
          <ul className="talent-capabilities">
            {pickLocalized(blueprint.capabilities, locale).map((capability) => (
              <li key={capability}>{capability}</li>
            ))}
          </ul>
        </Section>
        <Section number="02" title={texts.readyFor}>
          <ul className="talent-tasks">
            {pickLocalized(blueprint.tasks, locale).map((task) => (
              <li key={task}>↳ {task}</li>
            ))}
          </ul>
        </Section>
        <Section number="03" title={texts.hiringBoundary}>
          <dl className="talent-rows">
            <div>
              <dt>{texts.toolRisk}</dt>
              <dd>{riskText(blueprint.risk, texts)}</dd>
            </div>
            <div>
              <dt>{texts.budgetProfile}</dt>
              <dd>{budgetText(blueprint.budget, texts)}</dd>
            </div>
          </dl>
          <p className="talent-note">{toolsNote(blueprint, texts)}</p>
        </Section>
        <Section number="04" title={texts.sourceVersion}>
          <dl className="talent-rows">
            {sourceRows(blueprint, texts).map((row) => (
              <div key={row.label}>
                <dt>{row.label}</dt>
                <dd>{row.value}</dd>
              </div>
            ))}
          </dl>
          <code className="talent-source" title={blueprint.sourcePath}>
            {blueprint.sourcePath}
          </code>
          <details>
            <summary>{texts.licenceNotice}</summary>
            <pre className="talent-licence">{blueprintLicenceText(blueprint)}</pre>
          </details>
        </Section>
        <footer className="talent-dossier-foot">
          <small>{texts.hireFooter}</small>
          <button type="button" className="ui-button talent-hire" disabled={hired} onClick={() => onHire(blueprint)}>
            {hired ? texts.alreadyHired : texts.hire}
          </button>
        </footer>
      </div>
    </div>
  );
}
