// The frame both the schedules and the skills page share: the scope, the
// loading state and the notice under the content (the dialog shows the heading).

import type { ReactNode } from "react";
import type { WorkspacePageProps } from "../shared/pageProps";
import type { Features } from "./useFeatures";
import { useT } from "../../../../i18n/TranslationContext";

export interface FeaturesPageProps extends WorkspacePageProps {
  readonly workspaceName: string;
  // The dialog offers creating a skill with Tavo (hands over to the main screen).
  readonly onCreateSkill?: () => void;
}

export interface WorkspaceFeaturesPanelProps {
  readonly kind: "schedules" | "skills";
  readonly features: Features;
  readonly workspaceName: string;
  readonly children: ReactNode;
}

export function WorkspaceFeaturesPanel({ kind, features, workspaceName, children }: WorkspaceFeaturesPanelProps) {
  const { t } = useT();
  const notice = features.notice && (
    <p className="settings-alert" role="alert">
      {t(features.notice)}
    </p>
  );
  return (
    <section className="settings-section features-panel" aria-label={t(kind === "skills" ? "ws.skills.title" : "ws.schedules.title")}>
      <p className="settings-note">{t("ws.features.scope", { workspace: workspaceName })}</p>
      {features.record === null ? (
        (notice ?? <p className="settings-status">{t("ws.settings.loading")}</p>)
      ) : (
        <>
          {children}
          {notice}
        </>
      )}
    </section>
  );
}
