import type { LocalTexts } from "../../model/window/localTexts";

export const OFFICE_TEXTS: LocalTexts<"renderingPreview"> = {
  en: { renderingPreview: "Rendering exact preview…" },
  zh: { renderingPreview: "正在渲染精确预览…" },
};
