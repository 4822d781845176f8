// Simplified Chinese half of the classic interface's dictionary; it serves both Chinese languages.
// A key missing here is looked up like an unknown key.

import type { LegacyKey } from "./legacy.en";

const legacy: Partial<Record<LegacyKey, string>> = {
};

export default legacy;
