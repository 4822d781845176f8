// The open deliverable's workbench, wherever it shows: the office stage or a
// conversation's dock.

import { lazy, Suspense, type ReactNode } from "react";
import { useT } from "../../../i18n/TranslationContext";
import type { OfficeModel, WorkObject, WorkStatus } from "../../model/office/OfficeModel";
import type { WindowLocale } from "../../model/window/LegacyWindowModel";

const ArtifactWorkbench = lazy(() => import("./ArtifactWorkbench"));
const PresentationWorkbench = lazy(() => import("./PresentationWorkbench"));

export function Loaded({ children }: { children: ReactNode }) {
  const { t } = useT();
  return (
    <Suspense
      fallback={
        <p className="legacy-zone-loading" role="status">
          {t("loading")}
        </p>
      }
    >
      {children}
    </Suspense>
  );
}

export interface OfficeWorkViewProps {
  readonly office: OfficeModel;
  readonly work: WorkObject;
  readonly workStatus: WorkStatus;
  readonly locale: WindowLocale;
  readonly embedded: boolean;
  readonly onDirtyChange: (dirty: boolean) => void;
  readonly onOpenBrowser?: () => void;
}

export function OfficeWorkView({ office, work, workStatus, locale, embedded, onDirtyChange, onOpenBrowser }: OfficeWorkViewProps) {
  const flags = { verifying: workStatus === "verify", exporting: workStatus === "export", validationReport: work.report, exportReceipt: work.receipt };
  if (!work.presentation) {
    return (
      <Loaded>
        <ArtifactWorkbench details={work.details} revisions={work.revisions} embedded={embedded} {...flags} onVerify={() => void office.verifyDeliverable()} onExport={() => void office.exportDeliverable()} onImportAnother={() => void office.importDeliverable()} />
      </Loaded>
    );
  }
  return (
    <Loaded>
      <PresentationWorkbench
      details={work.details}
      previewHtml={work.previewHtml}
      locale={locale}
      loading={workStatus === "open"}
      saving={workStatus === "save"}
      {...flags}
      onRenderDraft={(project) => office.renderPresentationDraft(project)}
      onSave={(project) => office.savePresentation(project)}
      onDirtyChange={onDirtyChange}
      onVerify={() => void office.verifyDeliverable()}
      onExport={(format) => void office.exportDeliverable(format)}
      onOpenBrowser={onOpenBrowser}
      onImportAnother={() => void office.importDeliverable("presentation")}
      onChooseImage={() => office.choosePresentationImage()}
      />
    </Loaded>
  );
}
