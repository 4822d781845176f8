// Traditional Chinese texts of the overview, inspector and appearance vocabulary. A key missing here shows its English text.

import type { VgKey } from "./vg.en";

const vg: Partial<Record<VgKey, string>> = {
};

export default vg;
