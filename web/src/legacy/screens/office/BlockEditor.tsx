// One block's editor: text types as text, lists one item per line, charts
// as fields, images through the image chooser, and the rest as JSON that
// must parse before the deck can be saved.

import { useEffect, useState } from "react";
import { useT } from "../../../i18n/TranslationContext";
import { BLOCK_TYPES, linesToList, parseValues, readChart, TEXT_TYPES, type Block, type Chart } from "../../model/office/deckEdit";

export interface BlockEditorProps {
  readonly block: Block;
  readonly onChange: (change: Partial<Block>) => void;
  readonly onTypeChange: (type: string) => void;
  readonly onJsonError: (error: boolean) => void;
  readonly onChooseImage: () => Promise<string | null | undefined>;
}

const CHART_TYPES = ["bar", "line", "area", "pie", "doughnut"];
const MAX_SERIES = 6;
const MAX_CATEGORIES = 12;

function ChartEditor({ chart, onChange }: { chart: Chart; onChange: (chart: Chart) => void }) {
  const { t } = useT();
  const series = (index: number, change: Partial<Chart["series"][number]>) => onChange({ ...chart, series: chart.series.map((entry, at) => (at === index ? { ...entry, ...change } : entry)) });
  return (
    <div className="presentation-chart">
      <label>
        {t("presentationChartType")}
        <select value={chart.chartType} onChange={(event) => onChange({ ...chart, chartType: event.target.value })}>
          {CHART_TYPES.map((type) => (
            <option key={type}>{type}</option>
          ))}
        </select>
      </label>
      <label>
        {t("presentationChartTitle")}
        <input value={chart.title} onChange={(event) => onChange({ ...chart, title: event.target.value })} />
      </label>
      <label>
        {t("presentationChartCategories")}
        <textarea value={chart.categories.join("\n")} onChange={(event) => onChange({ ...chart, categories: linesToList(event.target.value).slice(0, MAX_CATEGORIES) })} />
      </label>
      {chart.series.map((entry, index) => (
        <fieldset key={index}>
          <label>
            {t("presentationChartSeries")}
            <input value={entry.name} onChange={(event) => series(index, { name: event.target.value })} />
          </label>
          <label>
            {t("presentationChartValues")}
            <textarea value={entry.values.join("\n")} onChange={(event) => series(index, { values: parseValues(event.target.value) })} />
          </label>
          <button type="button" className="ui-button" disabled={chart.series.length <= 1} onClick={() => onChange({ ...chart, series: chart.series.filter((_, at) => at !== index) })}>
            {t("presentationChartRemoveSeries")}
          </button>
        </fieldset>
      ))}
      <button type="button" className="ui-button" disabled={chart.series.length >= MAX_SERIES} onClick={() => onChange({ ...chart, series: [...chart.series, { name: `Series ${chart.series.length + 1}`, values: chart.categories.map(() => 0) }] })}>
        {t("presentationChartAddSeries")}
      </button>
    </div>
  );
}

function JsonEditor({ literal, onApply, onJsonError }: { literal: unknown; onApply: (value: unknown) => void; onJsonError: (error: boolean) => void }) {
  const { t } = useT();
  const [text, setText] = useState(() => JSON.stringify(literal ?? null, null, 2));
  const [invalid, setInvalid] = useState(false);
  useEffect(() => onJsonError(invalid), [invalid, onJsonError]);
  // Text that was never applied leaves with the editor.
  useEffect(() => () => onJsonError(false), [onJsonError]);
  const apply = () => {
    try {
      onApply(JSON.parse(text));
      setInvalid(false);
    } catch {
      setInvalid(true);
    }
  };
  return (
    <div className="presentation-json">
      <textarea aria-label={t("presentationContent")} value={text} onChange={(event) => setText(event.target.value)} onBlur={apply} />
      <button type="button" className="ui-button" onClick={apply}>
        {t("presentationApplyJson")}
      </button>
      {invalid && <p role="alert">{t("presentationInvalidJson")}</p>}
    </div>
  );
}

export function BlockEditor({ block, onChange, onTypeChange, onJsonError, onChooseImage }: BlockEditorProps) {
  const { t } = useT();
  const literal = block.literal;
  const image = typeof literal === "object" && literal !== null ? (literal as { alt?: unknown; src?: unknown }) : {};
  let body;
  if (TEXT_TYPES.includes(block.type)) {
    body = <textarea aria-label={t("presentationContent")} value={typeof literal === "string" ? literal : ""} onChange={(event) => onChange({ literal: event.target.value })} />;
  } else if (block.type === "list") {
    const items = Array.isArray(literal) ? literal.map(String) : [];
    body = <textarea aria-label={t("presentationContent")} defaultValue={items.join("\n")} onChange={(event) => onChange({ literal: linesToList(event.target.value) })} />;
  } else if (block.type === "chart") {
    body = <ChartEditor chart={readChart(literal)} onChange={(chart) => onChange({ literal: chart })} />;
  } else if (block.type === "image") {
    const src = typeof image.src === "string" && image.src.startsWith("data:image/") ? image.src : null;
    body = (
      <div className="presentation-image">
        <label>
          {t("presentationImageAlt")}
          <input value={typeof image.alt === "string" ? image.alt : ""} onChange={(event) => onChange({ literal: { ...image, alt: event.target.value } })} />
        </label>
        {src && <img src={src} alt={typeof image.alt === "string" ? image.alt : ""} />}
        <button
          type="button"
          className="ui-button"
          onClick={() =>
            void onChooseImage().then((chosen) => {
              if (chosen) onChange({ literal: { ...image, src: chosen } });
            })
          }
        >
          {t("presentationChooseImage")}
        </button>
      </div>
    );
  } else {
    body = <JsonEditor key={`${block.id}:${block.type}`} literal={literal} onApply={(value) => onChange({ literal: value })} onJsonError={onJsonError} />;
  }
  return (
    <div className="presentation-block-editor" data-block-id={block.id}>
      <label>
        {t("presentationBlockType")}
        <select value={block.type} onChange={(event) => onTypeChange(event.target.value)}>
          {BLOCK_TYPES.map((type) => (
            <option key={type}>{type}</option>
          ))}
        </select>
      </label>
      {body}
    </div>
  );
}
