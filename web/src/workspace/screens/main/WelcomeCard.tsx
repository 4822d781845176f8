// Shown when there is no Workspace at all: the way to create the first one.

import { ProductMark } from "../../../ui/ProductMark/ProductMark";
import { useT } from "../../../i18n/TranslationContext";

export interface WelcomeCardProps {
  readonly canCreate: boolean;
  readonly loading: boolean;
  readonly production: boolean;
  readonly onCreate: () => void;
}

export function WelcomeCard({ canCreate, loading, production, onCreate }: WelcomeCardProps) {
  const { t } = useT();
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
