// What shows while no engine is connected: the product mark and tagline,
// the status while connecting, and the two start cards once there is none.

import { useT } from "../../../i18n/TranslationContext";
import { ProductMark } from "../../../ui/ProductMark/ProductMark";
import type { LegacyLifecycle, LifecycleState, StartIntent } from "../../model/lifecycle";
import "../shared/buttons.css";
import "./boot.css";

interface StartCard {
  readonly intent: StartIntent;
  readonly title: string;
  readonly body: string;
  readonly button: string;
}

const CARDS: readonly StartCard[] = [
  { intent: "assistant", title: "cardChatTitle", body: "cardChatBody", button: "cardChatBtn" },
  { intent: "project", title: "cardProjTitle", body: "cardProjBody", button: "cardProjBtn" },
];

const STATUS_KEYS: Partial<Record<LifecycleState["phase"], string>> = { boot: "connecting", connecting: "starting" };

export interface LegacyBootScreenProps {
  readonly lifecycle: LegacyLifecycle;
  readonly state: LifecycleState;
}

export function LegacyBootScreen({ lifecycle, state }: LegacyBootScreenProps) {
  const { t } = useT();
  const status = STATUS_KEYS[state.phase];
  const offersStart = state.phase === "no-server" || state.phase === "lost";
  return (
    <main className="legacy-boot" aria-busy={status !== undefined}>
      <div className="legacy-boot-hero">
        <ProductMark size={56} />
        <h1 className="legacy-boot-wordmark">Tavo</h1>
        <p className="legacy-boot-tagline">{t("heroTag")}</p>
      </div>
      {status && (
        <p className="legacy-boot-status" role="status">
          {t(status)}
        </p>
      )}
      {offersStart && (
        <>
          {state.phase === "lost" && (
            <p className="legacy-boot-status" role="status">
              {t("lost")}
            </p>
          )}
          <div className="legacy-boot-cards">
            {CARDS.map((card) => (
              <section key={card.intent} className="legacy-boot-card" data-intent={card.intent}>
                <h2>{t(card.title)}</h2>
                <p>{t(card.body)}</p>
                <button type="button" className="legacy-button legacy-button-primary" onClick={() => void lifecycle.start(card.intent)}>
                  {t(card.button)}
                </button>
              </section>
            ))}
          </div>
          <div className="legacy-boot-links">
            <button type="button" className="legacy-link" onClick={() => void lifecycle.connectEngine()}>
              {t("retry")}
            </button>
          </div>
          {state.errorText && (
            <details className="legacy-boot-details">
              <summary>{t("showDetails")}</summary>
              <pre>{state.errorText}</pre>
            </details>
          )}
        </>
      )}
    </main>
  );
}
