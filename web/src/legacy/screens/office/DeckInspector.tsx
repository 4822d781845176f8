// The inspector: the deck's title, template and theme, and the current
// slide's texts, blocks and block editor.

import { useT } from "../../../i18n/TranslationContext";
import { addBlock, changeBlockType, deleteBlock, MAX_BLOCKS, TEMPLATES, templateOf, THEMES, themeOf, updateBlock, updateSlide, withPreset, type Deck } from "../../model/office/deckEdit";
import { BlockEditor } from "./BlockEditor";
import type { DeckEditor } from "./useDeckEditor";

const capital = (word: string) => word.charAt(0).toUpperCase() + word.slice(1);
const TITLE_LIMIT = 500;

export interface DeckInspectorProps {
  readonly editor: DeckEditor;
  readonly onChooseImage: () => Promise<string | null | undefined>;
}

export function DeckInspector({ editor, onChooseImage }: DeckInspectorProps) {
  const { t } = useT();
  const { deck, slide: index, block: blockIndex } = editor;
  const slide = deck.slides[index];
  const block = slide?.blocks[blockIndex];
  const edit = (next: Deck, selection?: { block?: number }) => editor.edit(next, selection);
  return (
    <aside className="presentation-inspector" aria-label={t("presentationInspector")}>
      <h3>{t("presentationInspector")}</h3>
      <label>
        {t("presentationDeckTitle")}
        <input maxLength={TITLE_LIMIT} value={typeof deck.title === "string" ? deck.title : ""} onChange={(event) => edit({ ...deck, title: event.target.value })} />
      </label>
      <label>
        {t("presentationTemplate")}
        <select value={templateOf(deck)} onChange={(event) => edit(withPreset(deck, "template", event.target.value))}>
          {TEMPLATES.map((preset) => (
            <option key={preset} value={preset}>
              {t(`presentationTemplate${capital(preset)}`)}
            </option>
          ))}
        </select>
      </label>
      <label>
        {t("presentationTheme")}
        <select value={themeOf(deck)} onChange={(event) => edit(withPreset(deck, "theme", event.target.value))}>
          {THEMES.map((preset) => (
            <option key={preset} value={preset}>
              {t(`presentationTheme${capital(preset)}`)}
            </option>
          ))}
        </select>
      </label>
      {slide && (
        <>
          <label>
            {t("presentationTakeaway")}
            <input value={slide.takeawayTitle} onChange={(event) => edit(updateSlide(deck, index, { takeawayTitle: event.target.value }))} />
          </label>
          <label>
            {t("presentationClaim")}
            <textarea value={slide.claim} onChange={(event) => edit(updateSlide(deck, index, { claim: event.target.value }))} />
          </label>
          <label>
            {t("presentationNotes")}
            <textarea value={typeof slide.notes === "string" ? slide.notes : ""} onChange={(event) => edit(updateSlide(deck, index, { notes: event.target.value }))} />
          </label>
          <ol className="presentation-blocks">
            {slide.blocks.map((entry, at) => (
              <li key={entry.id || at}>
                <button type="button" className="ui-button" aria-current={at === blockIndex} onClick={() => editor.select(index, at)}>
                  {entry.type}
                </button>
              </li>
            ))}
          </ol>
          <button
            type="button"
            className="ui-button"
            disabled={slide.blocks.length >= MAX_BLOCKS}
            onClick={() => {
              const added = addBlock(deck, index);
              edit(added.deck, { block: added.block });
            }}
          >
            {t("presentationAddBlock")}
          </button>
          {block && (
            <>
              <BlockEditor
                key={`${block.id}:${block.type}`}
                block={block}
                onChange={(change) => edit(updateBlock(deck, index, blockIndex, change))}
                onTypeChange={(type) => edit(changeBlockType(deck, index, blockIndex, type))}
                onJsonError={editor.setJsonError}
                onChooseImage={onChooseImage}
              />
              <button
                type="button"
                className="ui-button"
                disabled={slide.blocks.length <= 1}
                onClick={() => {
                  const removed = deleteBlock(deck, index, blockIndex);
                  edit(removed.deck, { block: removed.block });
                }}
              >
                {t("presentationDeleteBlock")}
              </button>
            </>
          )}
        </>
      )}
    </aside>
  );
}
