// The talent market: the whole catalogue by department and search, a
// candidate's dossier, and the way into hiring. Loaded the first time it opens;
// it sends nothing to the engine itself.

import { useDeferredValue, useEffect, useMemo, useRef, useState } from "react";
import { pickLocalized } from "../../model/talent/talent-blueprint";
import { talentCatalogue } from "../../model/talent/talentCatalogue";
import { TALENT_DEPARTMENTS } from "../../model/talent/talentDepartments";
import { cardNumber, departmentCounts, searchTalent, TALENT_PAGE, talentPage, type DepartmentFilter } from "../../model/talent/talentSearch";
import type { TalentBlueprint, TalentLocale } from "../../model/talent/talentTypes";
import { localTexts } from "../../model/window/localTexts";
import { TalentCard } from "./TalentCard";
import { TalentDossier } from "./TalentDossier";
import { TALENT_TEXTS } from "./talentTexts";
import "./talent.css";

export interface TalentMarketProps {
  readonly locale: TalentLocale;
  readonly hiredBlueprintIds: readonly string[];
  // The hiring dialog sits above the market for a chosen blueprint.
  readonly suspended?: boolean;
  readonly onClose: () => void;
  readonly onCustomHire: () => void;
  readonly onHire: (blueprint: TalentBlueprint) => void;
}

const catalogue = talentCatalogue;

export default function TalentMarket({ locale, hiredBlueprintIds, suspended = false, onClose, onCustomHire, onHire }: TalentMarketProps) {
  const texts = localTexts(TALENT_TEXTS, locale);
  const [query, setQuery] = useState("");
  const [department, setDepartment] = useState<DepartmentFilter>("all");
  const [limit, setLimit] = useState(TALENT_PAGE);
  const [selectedId, setSelectedId] = useState<string | null>(null);
  const opener = useRef<HTMLElement | null>(null);
  const deferredQuery = useDeferredValue(query);
  const counts = useMemo(() => departmentCounts(catalogue), []);
  const results = useMemo(() => searchTalent(catalogue, deferredQuery, department), [deferredQuery, department]);
  const page = talentPage(results, limit);
  const hired = useMemo(() => new Set(hiredBlueprintIds), [hiredBlueprintIds]);
  const selected = selectedId === null ? undefined : catalogue.find((blueprint) => blueprint.id === selectedId);

  const refocus = useRef(false);
  const closeDossier = () => {
    refocus.current = !suspended;
    setSelectedId(null);
  };
  // The card can take the focus only once the catalogue is no longer inert.
  useEffect(() => {
    if (selectedId !== null || !refocus.current) return;
    refocus.current = false;
    if (opener.current?.isConnected) opener.current.focus();
  }, [selectedId]);

  // Read by the document listener, which outlives renders.
  const latest = useRef({ suspended, dossierOpen: false, closeDossier, onClose });
  latest.current = { suspended, dossierOpen: selected !== undefined, closeDossier, onClose };
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      const current = latest.current;
      if (event.key !== "Escape" || current.suspended) return;
      event.preventDefault();
      event.stopPropagation();
      if (current.dossierOpen) current.closeDossier();
      else current.onClose();
    };
    document.addEventListener("keydown", onKey);
    return () => document.removeEventListener("keydown", onKey);
  }, []);

  const changeQuery = (text: string) => {
    setQuery(text);
    setLimit(TALENT_PAGE);
  };
  const chooseDepartment = (id: DepartmentFilter) => {
    setDepartment(id);
    setLimit(TALENT_PAGE);
  };

  return (
    <div
      className="talent-market-backdrop"
      inert={suspended}
      aria-hidden={suspended || undefined}
      onMouseDown={(event) => {
        if (event.target !== event.currentTarget || suspended) return;
        if (selected) closeDossier();
        else onClose();
      }}
    >
      <div className="talent-market" role="dialog" aria-modal={selected === undefined && !suspended} aria-label={texts.title}>
        <div className="talent-catalogue" inert={selected !== undefined} aria-hidden={selected !== undefined || undefined}>
          <header className="talent-head">
            <div>
              <small className="talent-brand">{texts.brand}</small>
              <small className="talent-eyebrow">{texts.eyebrow}</small>
              <h2>{texts.title}</h2>
              <p>{texts.lead}</p>
              <span className="talent-badge">{texts.badge}</span>
            </div>
            <div className="talent-head-actions">
              <button type="button" className="ui-button" onClick={onCustomHire}>
                {texts.customHire}
              </button>
              <button type="button" className="ui-button" aria-label={texts.close} title={texts.close} onClick={onClose}>
                ×
              </button>
            </div>
          </header>
          <div className="talent-search">
            <label>
              <span>{texts.searchLabel}</span>
              <input type="search" autoFocus value={query} placeholder={texts.searchPlaceholder} onChange={(event) => changeQuery(event.target.value)} />
            </label>
            {query !== "" ? (
              <button type="button" className="ui-button" onClick={() => changeQuery("")}>
                {texts.clearSearch}
              </button>
            ) : null}
          </div>
          <nav className="talent-departments" aria-label={texts.departments}>
            {TALENT_DEPARTMENTS.map((entry) => (
              <button key={entry.id} type="button" data-department={entry.id} aria-pressed={department === entry.id} onClick={() => chooseDepartment(entry.id)}>
                <span aria-hidden="true">{entry.mark}</span> {pickLocalized(entry.label, locale)} <span className="talent-count">{counts.get(entry.id) ?? 0}</span>
              </button>
            ))}
          </nav>
          <section className="talent-roster" aria-label={texts.roster}>
            <h3>
              {texts.candidates.replace("{n}", String(results.length))} <small>{texts.rosterHint}</small>
            </h3>
            {results.length === 0 ? (
              <div className="talent-empty">
                <strong>{texts.emptyTitle}</strong>
                <p>{texts.emptyHint}</p>
                <button type="button" className="ui-button" onClick={onCustomHire}>
                  {texts.customHire}
                </button>
              </div>
            ) : (
              <ul className="talent-cards">
                {page.shown.map((blueprint, index) => (
                  <TalentCard
                    key={blueprint.id}
                    blueprint={blueprint}
                    number={cardNumber(index)}
                    locale={locale}
                    texts={texts}
                    hired={hired.has(blueprint.id)}
                    onSelect={(card) => {
                      opener.current = card;
                      setSelectedId(blueprint.id);
                    }}
                  />
                ))}
              </ul>
            )}
            {page.remaining > 0 ? (
              <button type="button" className="ui-button talent-more" onClick={() => setLimit(limit + TALENT_PAGE)}>
                {texts.loadMore} <small>{texts.remaining.replace("{n}", String(page.remaining))}</small>
              </button>
            ) : null}
          </section>
        </div>
        {selected ? (
          <TalentDossier blueprint={selected} locale={locale} texts={texts} hired={hired.has(selected.id)} suspended={suspended} onClose={closeDossier} onHire={onHire} />
        ) : null}
      </div>
    </div>
  );
}
