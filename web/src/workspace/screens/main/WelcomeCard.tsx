// Shown when there is no Workspace at all: the way to create the first one.

import type { Translate } from "../../../i18n/translator";
import { ProductMark } from "../../../ui/ProductMark/ProductMark";

export interface WelcomeCardProps {
  readonly t: Translate;
  readonly canCreate: boolean;
  readonly loading: boolean;
  readonly production: boolean;
  readonly onCreate: () => void;
}

export function WelcomeCard({ t, canCreate, loading, production, onCreate }: WelcomeCardProps) {
  return (
    <section className="main-card main-welcome">
      <ProductMark size={48} />
      <h2>{t("ws.welcome.title")}</h2>
      <p>{t("ws.welcome.body")}</p>
      {canCreate && (
        <button type="button" className="main-button" disabled={loading} onClick={onCreate}>
          {t("ws.welcome.create")}
        </button>
      )}
      <p className="main-muted">{t(production ? "ws.welcome.note" : "ws.lab.note")}</p>
    </section>
  );
}
