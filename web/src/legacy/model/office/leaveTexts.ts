import type { LocalTexts } from "../window/localTexts";

export const LEAVE_TEXTS: LocalTexts<"discardPresentation"> = {
  en: { discardPresentation: "The current presentation has unsaved changes. Discard them and leave?" },
  zh: { discardPresentation: "当前演示文稿有未保存的更改。要放弃这些更改并离开吗？" },
};
