import type { LocalTexts } from "../window/localTexts";

export const LEAVE_TEXTS: LocalTexts<"discardPresentation" | "exactRevision"> = {
  en: { discardPresentation: "The current presentation has unsaved changes. Discard them and leave?", exactRevision: "Desktop loaded the exact revision. The presentation is now open on the right." },
  zh: { discardPresentation: "当前演示文稿有未保存的更改。要放弃这些更改并离开吗？", exactRevision: "Desktop 已加载精确版本，演示文稿现在已在右侧打开。" },
};
