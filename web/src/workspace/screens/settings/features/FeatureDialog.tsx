// The confirm-style dialog the schedules and skills pages share: their own
// body, the feature notice, and Cancel beside the page's action; both buttons
// wait while a change is in flight.

import type { ReactNode } from "react";
import { ModalDialog } from "../../../../ui/dialog/ModalDialog";
import type { Features } from "./useFeatures";
import { useT } from "../../../../i18n/TranslationContext";

export interface FeatureDialogProps {
  readonly title: string;
  readonly actionLabel: string;
  readonly features: Features;
  readonly onAction: () => void;
  readonly onClose: () => void;
  readonly className?: string;
  readonly children: ReactNode;
}

export function FeatureDialog({ title, actionLabel, features, onAction, onClose, className, children }: FeatureDialogProps) {
  const { t } = useT();
  return (
    <ModalDialog title={title} onClose={onClose} closable={!features.busy} className={className}>
      {children}
      {features.notice && (
        <p className="settings-alert" role="alert">
          {t(features.notice)}
        </p>
      )}
      <div className="dialog-actions">
        <button type="button" className="ui-button" disabled={features.busy} onClick={onClose}>
          {t("ws.cancel")}
        </button>
        <button type="button" className="ui-button ui-button-primary" disabled={features.busy} onClick={onAction}>
          {actionLabel}
        </button>
      </div>
    </ModalDialog>
  );
}
