// The product mark, the wordmark and the desktop version, with the active Space.

import type { ReactNode } from "react";
import { useT } from "../../../i18n/TranslationContext";
import { ProductMark } from "../../../ui/ProductMark/ProductMark";
import { localTexts } from "../../model/window/localTexts";
import type { WindowLocale } from "../../model/window/LegacyWindowModel";
import { WINDOW_TEXTS } from "./windowTexts";

export interface BrandBlockProps {
  readonly locale: WindowLocale;
  readonly desktopVersion: string | null;
  readonly spaceName: string;
  // Shown in place of the Space's name when the window can switch Spaces.
  readonly spaceSwitcher?: ReactNode;
  // Below the Space: the collaboration launcher, when the engine offers it.
  readonly launcher?: ReactNode;
}

export function BrandBlock({ locale, desktopVersion, spaceName, spaceSwitcher, launcher }: BrandBlockProps) {
  const { t } = useT();
  const texts = localTexts(WINDOW_TEXTS, locale);
  return (
    <div className="legacy-brand">
      <ProductMark size={28} />
      <div className="legacy-brand-text">
        <strong className="legacy-wordmark">{texts.wordmark}</strong>
        <span className="legacy-brand-version" title={t("desktopVersion")}>
          {desktopVersion ?? texts.pendingVersion}
        </span>
      </div>
      {spaceSwitcher ?? (spaceName ? (
        <span className="legacy-brand-space" title={spaceName}>
          {spaceName}
        </span>
      ) : null)}
      {launcher}
    </div>
  );
}
