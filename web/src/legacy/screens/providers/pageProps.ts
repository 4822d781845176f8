// What every part of the model connections page receives.

import type { ProviderPageState, ProviderPageStore } from "../../model/providers/ProviderSettingsModel";
import type { WindowLocale } from "../../model/window/LegacyWindowModel";
import type { PageText } from "./texts";

export interface PageProps {
  readonly store: ProviderPageStore;
  readonly state: ProviderPageState;
  readonly t: PageText;
  readonly locale: WindowLocale;
}
