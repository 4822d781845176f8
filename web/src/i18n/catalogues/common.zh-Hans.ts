// Simplified Chinese texts of the shared words. A key missing here shows its English text.

import type { CommonKey } from "./common.en";

const common: Partial<Record<CommonKey, string>> = {
  "common.loading": "正在加载…",
};

export default common;
