// Traditional Chinese messages of the Workspace Core: only the location names.
// Every other key falls back to English.

import type { CoreMessage } from "../core-message-parts";
import type { CoreMessageKey } from "./core.en";

type CoreLocationKey = Extract<CoreMessageKey, `core.location.${string}`>;

const core: Partial<Record<CoreLocationKey, CoreMessage>> = {};

export default core;
