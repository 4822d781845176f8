// Traditional Chinese messages of the Workspace Core: only the location names.
// Every other key falls back to English.

import type { CoreMessage } from "./coreMessage";
import type { CoreMessageKey } from "./core.en";

type CoreLocationKey = Extract<CoreMessageKey, `core.location.${string}`>;

const core: Partial<Record<CoreLocationKey, CoreMessage>> = {
  "core.location.project": [["text", "專案資料夾"]],
  "core.location.root": [["text", "工作區根目錄"]],
  "core.location.current": [["text", "目前資料夾"]],
  "core.location.recent": [["text", "最近使用的資料夾"]],
  "core.location.other": [["text", "其他位置"]],
};

export default core;
