// The words the dock's header shows for a tab.
import type { Translate } from "../../../i18n/translator";
import type { DockTexts } from "../../model/dock/dockTexts";
import { plainOrigin } from "../../model/dock/localPreview";
import type { SurfaceKind, SurfaceTab } from "../../model/dock/surfaceTabs";

const KIND_KEYS: Partial<Record<SurfaceKind, string>> = {
  presentation: "artifactTypePresentation",
  spreadsheet: "artifactTypeSpreadsheet",
  document: "artifactTypeDocument",
  design: "extensionDesign",
  browser: "extensionBrowser",
  terminal: "extensionTerminal",
  files: "extensionFiles",
};

export function kindLabel(kind: SurfaceKind, t: Translate, texts: DockTexts): string {
  if (kind === "agents") return texts.agentsTitle;
  return t(KIND_KEYS[kind] ?? "extensionReview");
}

export function dockFacts(tab: SurfaceTab, t: Translate, texts: DockTexts): { source: string; context: string; detail: string } {
  const source = tab.type === "legacy-panel" ? (tab.plugin ?? "") : tab.type === "web-preview" ? texts.previewSource : t("extensionLocalCapability");
  const context = tab.owner.place === "office" ? texts.office : (tab.owner.cwd ?? "").split(/[/\\]/).filter(Boolean).pop() ?? "";
  const framed = tab.type === "legacy-panel" || tab.type === "web-preview";
  const detail = framed ? (plainOrigin(tab.url) ?? "") : (tab.owner.revisionId ?? "").slice(-8).toUpperCase();
  return { source, context, detail };
}
