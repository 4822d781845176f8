// The banner above the window while the engine is older than, or cannot be
// compared with, the one that ships with the desktop.

import { useT } from "../../../i18n/TranslationContext";
import { SHIPPED_ENGINE_VERSION, type LegacyLifecycle, type LifecycleState } from "../../model/lifecycle";
import "../shared/buttons.css";
import "./engine.css";

export function bannerButtonKey(restarting: boolean, runningTasks: number): string {
  if (restarting) return "engineRestarting";
  return runningTasks > 0 ? "engineRestartReviewTasks" : "engineRestartNow";
}

export interface EngineMismatchBannerProps {
  readonly lifecycle: LegacyLifecycle;
  readonly state: LifecycleState;
}

export function EngineMismatchBanner({ lifecycle, state }: EngineMismatchBannerProps) {
  const { t } = useT();
  if (!lifecycle.showsMismatchBanner()) return null;
  const running = lifecycle.taskRows().length;
  return (
    <div className="legacy-engine-banner" role="status">
      <div className="legacy-engine-banner-text">
        <strong>{t("engineMismatchBannerTitle")}</strong>
        <span>
          {t("engineMismatchBannerHint")} {state.engineInfo?.version} → {SHIPPED_ENGINE_VERSION}
        </span>
      </div>
      <button type="button" className="legacy-button legacy-button-primary" disabled={state.restarting} onClick={() => void lifecycle.restartEngine()}>
        {t(bannerButtonKey(state.restarting, running))}
      </button>
    </div>
  );
}
