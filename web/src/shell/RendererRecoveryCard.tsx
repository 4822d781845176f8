import { currentLanguage } from "../i18n/languages";
import { createTranslator } from "../i18n/translator";
import { ProductMark } from "../ui/ProductMark/ProductMark";

export function RendererRecoveryCard() {
  const t = createTranslator(currentLanguage());
  return (
    <main className="shell-screen" role="alert">
      <div className="shell-card">
        <ProductMark size={38} />
        <p className="shell-kicker">TAVO · DESKTOP</p>
        <h1>{t("ws.recovery.title")}</h1>
        <p>{t("ws.recovery.body")}</p>
        <button type="button" className="shell-button" onClick={() => window.location.reload()}>
          {t("ws.recovery.reload")}
        </button>
      </div>
    </main>
  );
}
