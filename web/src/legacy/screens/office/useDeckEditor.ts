// The presentation workbench's editing state: a working copy of the deck,
// the selection, the draft preview rendered 280 ms after the last edit, and
// what the preview reports about its layout.

import { useCallback, useEffect, useRef, useState } from "react";
import type { JsonObject } from "../../../lib/json";
import { readDeck, type Deck } from "../../model/office/deckEdit";
import { readLayout, UNCHECKED, type LayoutCheck, type SlideLayoutAttributes } from "../../model/office/layoutFindings";
import type { ArtifactDetails } from "../../model/office/officeRecords";

export const DRAFT_DELAY_MS = 280;

export interface DeckEditor {
  readonly deck: Deck;
  readonly slide: number;
  readonly block: number;
  readonly dirty: boolean;
  readonly draftHtml: string | null;
  readonly rendering: boolean;
  readonly previewError: boolean;
  readonly layout: LayoutCheck;
  readonly jsonError: boolean;
  edit(deck: Deck, selection?: { slide?: number; block?: number }): void;
  select(slide: number, block?: number): void;
  setJsonError(error: boolean): void;
  frameLoaded(): void;
  layoutReported(slides: readonly SlideLayoutAttributes[] | null): void;
  saved(): void;
}

export function useDeckEditor(details: ArtifactDetails | null, onRenderDraft: (project: JsonObject) => Promise<string>, onDirtyChange: (dirty: boolean) => void): DeckEditor {
  const key = details ? `${details.artifactId}:${details.revisionId}` : "";
  const [state, setState] = useState(() => fresh(details));
  const [loadedKey, setLoadedKey] = useState(key);
  const renderRequest = useRef(0);
  const render = useRef(onRenderDraft);
  useEffect(() => {
    render.current = onRenderDraft;
  }, [onRenderDraft]);
  if (loadedKey !== key) {
    // A new artifact or revision: start over from its document.
    setLoadedKey(key);
    setState(fresh(details));
  }

  useEffect(() => {
    if (!state.dirty) return;
    const request = ++renderRequest.current;
    const timer = setTimeout(() => {
      setState((current) => ({ ...current, rendering: true }));
      render.current(state.deck).then(
        (html) => request === renderRequest.current && setState((current) => ({ ...current, draftHtml: html, rendering: false, previewError: false })),
        () => request === renderRequest.current && setState((current) => ({ ...current, rendering: false, previewError: true })),
      );
    }, DRAFT_DELAY_MS);
    return () => clearTimeout(timer);
  }, [state.deck, state.dirty]);

  const setJsonError = useCallback((jsonError: boolean) => setState((current) => (current.jsonError === jsonError ? current : { ...current, jsonError })), []);

  const edit = (deck: Deck, selection: { slide?: number; block?: number } = {}) => {
    if (!state.dirty) onDirtyChange(true);
    setState((current) => ({ ...current, deck, dirty: true, previewError: false, layout: UNCHECKED, slide: selection.slide ?? current.slide, block: selection.block ?? current.block }));
  };

  return {
    ...state,
    edit,
    select: (slide, block = 0) => setState((current) => ({ ...current, slide, block })),
    setJsonError,
    frameLoaded: () => setState((current) => ({ ...current, layout: UNCHECKED })),
    layoutReported: (slides) => setState((current) => ({ ...current, layout: readLayout(slides) })),
    saved: () => {
      renderRequest.current += 1;
      setState((current) => ({ ...current, dirty: false, draftHtml: null, rendering: false }));
    },
  };
}

function fresh(details: ArtifactDetails | null) {
  return {
    deck: readDeck(details?.project ?? { slides: [] }),
    slide: 0,
    block: 0,
    dirty: false,
    draftHtml: null as string | null,
    rendering: false,
    previewError: false,
    layout: UNCHECKED,
    jsonError: false,
  };
}
