// The presentation workbench: slides in a rail, the engine's exact preview in
// a sandboxed frame, the inspector, the layout check the preview reports,
// and saving, checking and exporting gated on that check.

import { useState } from "react";
import { useT } from "../../../i18n/TranslationContext";
import type { JsonObject } from "../../../lib/json";
import { addSlide, deleteSlide, duplicateSlide, moveSlide, type Deck } from "../../model/office/deckEdit";
import { FORMAT_TITLE_KEYS, PRESENTATION_FORMATS, reportInForce, type PresentationFormat } from "../../model/office/exportDecision";
import type { LayoutIssue } from "../../model/office/layoutFindings";
import { narrativeFindings } from "../../model/office/narrativeFindings";
import { shortId, type ArtifactDetails, type ExportReceipt, type ValidationReport } from "../../model/office/officeRecords";
import { toolbarState } from "../../model/office/toolbarState";
import type { WindowLocale } from "../../model/window/LegacyWindowModel";
import { localTexts } from "../../model/window/localTexts";
import { DeckInspector } from "./DeckInspector";
import { LayoutPanel } from "./LayoutPanel";
import { OFFICE_TEXTS } from "./officeTexts";
import { PreviewFrame } from "./PreviewFrame";
import { SlideRail } from "./SlideRail";
import { useDeckEditor } from "./useDeckEditor";

export interface PresentationWorkbenchProps {
  readonly details: ArtifactDetails | null;
  readonly previewHtml: string | null;
  readonly locale: WindowLocale;
  readonly loading: boolean;
  readonly saving: boolean;
  readonly verifying: boolean;
  readonly exporting: boolean;
  readonly validationReport: ValidationReport | null;
  readonly exportReceipt: ExportReceipt | null;
  readonly onRenderDraft: (project: JsonObject) => Promise<string>;
  readonly onSave: (project: JsonObject) => Promise<boolean>;
  readonly onDirtyChange: (dirty: boolean) => void;
  readonly onVerify: () => void;
  readonly onExport: (format: PresentationFormat) => void;
  // Without it (no dock to hold the browser tab) the button is not offered.
  readonly onOpenBrowser?: () => void;
  readonly onImportAnother: () => void;
  readonly onChooseImage: () => Promise<string | null | undefined>;
}

export function PresentationWorkbench(props: PresentationWorkbenchProps) {
  const { details, previewHtml, validationReport, exportReceipt } = props;
  const { t } = useT();
  const editor = useDeckEditor(details, props.onRenderDraft, props.onDirtyChange);
  const [mode, setMode] = useState<"edit" | "present">("edit");
  const [inspector, setInspector] = useState(true);
  const { deck, layout } = editor;
  const report = reportInForce(validationReport, details);
  const receipt = details && exportReceipt?.revisionId === details.revisionId ? exportReceipt : null;
  const html = editor.dirty ? editor.draftHtml : previewHtml;
  const tools = toolbarState({
    dirty: editor.dirty,
    loading: props.loading,
    saving: props.saving,
    verifying: props.verifying,
    exporting: props.exporting,
    rendering: editor.rendering,
    layoutChecked: layout.checked,
    layoutIssues: layout.issues.length,
    jsonError: editor.jsonError,
    previewError: editor.previewError,
    hasPreviewHtml: previewHtml !== null,
    reportStatus: report?.status ?? null,
  });
  const verified = report?.status === "pass" && layout.checked && layout.issues.length === 0;
  const slideEdit = (change: { deck: Deck; index: number }) => editor.edit(change.deck, { slide: change.index, block: 0 });
  const locateSlide = (slideId: string, page: number | null, blockIds: readonly string[] = []) => {
    let index = deck.slides.findIndex((slide) => slide.id === slideId);
    if (index < 0 && page !== null) index = page - 1;
    if (index < 0 || index >= deck.slides.length) return;
    const block = (deck.slides[index]?.blocks ?? []).findIndex((entry) => blockIds.includes(entry.id));
    editor.select(index, Math.max(0, block));
    setMode("edit");
    setInspector(true);
  };
  const locate = (issue: LayoutIssue) => locateSlide(issue.slideId, issue.page, issue.findings.flatMap((finding) => (finding.blockId ? [finding.blockId] : [])));
  const save = async () => {
    if (await props.onSave(deck)) editor.saved();
  };

  return (
    <section className="presentation-workbench" data-dirty={editor.dirty} data-layout={layout.checked ? (layout.issues.length > 0 ? "issues" : "ok") : "unchecked"}>
      <header className="presentation-titlebar">
        <strong>{t("presentationPresenter")}</strong>
        <span className="presentation-deck-title">{typeof deck.title === "string" ? deck.title : details?.title}</span>
        <span>
          {deck.slides.length} {t("presentationSlides")}
        </span>
        {details && <code>{shortId(details.revisionId)}</code>}
        <span>{t("presentationExactPreview")}</span>
        <span className="presentation-saved-state">{t(editor.dirty ? "presentationUnsaved" : "presentationSaved")}</span>
        {layout.issues.length > 0 && <span className="presentation-issue-count">{layout.issues.length}</span>}
      </header>
      <div className="presentation-toolbar">
        <div role="group">
          <button type="button" className="ui-button" aria-pressed={mode === "edit"} onClick={() => setMode("edit")}>
            {t("presentationEdit")}
          </button>
          <button type="button" className="ui-button" aria-pressed={mode === "present"} onClick={() => setMode("present")}>
            {t("presentationPresent")}
          </button>
        </div>
        {mode === "edit" && (
          <button type="button" className="ui-button" onClick={() => setInspector(!inspector)}>
            {t(inspector ? "presentationInspectorHide" : "presentationInspectorShow")}
          </button>
        )}
        <button type="button" className="ui-button ui-button-primary presentation-save" disabled={!tools.save} onClick={() => void save()}>
          {t(props.saving ? "presentationSaving" : "presentationSave")}
        </button>
        {props.onOpenBrowser && (
          <button type="button" className="ui-button" disabled={!tools.openBrowser} onClick={props.onOpenBrowser}>
            {t("presentationOpenBrowser")}
          </button>
        )}
        <button type="button" className="ui-button presentation-verify" disabled={!tools.verify} onClick={props.onVerify}>
          {props.verifying ? t("artifactVerifying") : verified ? `✓ ${t("artifactVerified")}` : t("artifactVerify")}
        </button>
      </div>
      <div className="presentation-body" data-mode={mode}>
        {mode === "edit" && (
          <div className="presentation-rail-column">
            <SlideRail deck={deck} current={editor.slide} issues={layout.issues} onSelect={(index) => editor.select(index)} />
            <div className="presentation-rail-actions">
              <button type="button" className="ui-button" onClick={() => slideEdit(addSlide(deck, editor.slide))}>
                {t("presentationAddSlide")}
              </button>
              <button type="button" className="ui-button" onClick={() => slideEdit(duplicateSlide(deck, editor.slide))}>
                {t("presentationDuplicateSlide")}
              </button>
              <button type="button" className="ui-button" disabled={editor.slide === 0} onClick={() => slideEdit(moveSlide(deck, editor.slide, -1))}>
                {t("presentationMoveUp")}
              </button>
              <button type="button" className="ui-button" disabled={editor.slide >= deck.slides.length - 1} onClick={() => slideEdit(moveSlide(deck, editor.slide, 1))}>
                {t("presentationMoveDown")}
              </button>
              <button type="button" className="ui-button" disabled={deck.slides.length <= 1} onClick={() => slideEdit(deleteSlide(deck, editor.slide))}>
                {t("presentationDeleteSlide")}
              </button>
            </div>
          </div>
        )}
        <div className="presentation-stage">
          {html !== null && details && (
            <PreviewFrame html={html} revisionId={details.revisionId} slideIndex={editor.slide} slideCount={deck.slides.length} onLoad={editor.frameLoaded} onLayout={editor.layoutReported} />
          )}
          {(editor.rendering || props.loading || html === null || !layout.checked) && !editor.previewError && (
            <p className="presentation-rendering" role="status">
              {localTexts(OFFICE_TEXTS, props.locale).renderingPreview}
            </p>
          )}
          {editor.previewError && <p role="alert">{t("presentationPreviewError")}</p>}
          <LayoutPanel issues={layout.issues} narrative={layout.issues.length === 0 ? narrativeFindings(report) : []} onLocate={locate} onLocateSlide={(slideId) => locateSlide(slideId, null)} />
        </div>
        {mode === "edit" && inspector && <DeckInspector editor={editor} onChooseImage={props.onChooseImage} />}
      </div>
      <footer className="presentation-footer">
        <p>
          {t("presentationBrowserPrint")} · {t("artifactNoOverwrite")}
          {receipt && (
            <span className="presentation-receipt">
              {" "}
              {t("artifactExportReceipt")} · {receipt.format.toUpperCase()} · {shortId(receipt.receiptId)}
            </span>
          )}
        </p>
        <button type="button" className="ui-button" onClick={props.onImportAnother}>
          {t("artifactImportAnother")}
        </button>
        {PRESENTATION_FORMATS.map((format) => (
          <button key={format} type="button" data-format={format} disabled={!tools.exports[format]} onClick={() => props.onExport(format)}>
            {format === "pptx" && props.exporting ? t("artifactExporting") : t(FORMAT_TITLE_KEYS[format])}
          </button>
        ))}
      </footer>
    </section>
  );
}

export default PresentationWorkbench;
