// Which of the presentation workbench's actions are open: nothing leaves the
// editor before the exact preview has been measured and found clean.

import { exportAllowed, type PresentationFormat } from "./exportDecision";

export interface WorkbenchFlags {
  readonly dirty: boolean;
  readonly loading: boolean;
  readonly saving: boolean;
  readonly verifying: boolean;
  readonly exporting: boolean;
  readonly rendering: boolean;
  readonly layoutChecked: boolean;
  readonly layoutIssues: number;
  readonly jsonError: boolean;
  readonly previewError: boolean;
  readonly hasPreviewHtml: boolean;
  // The status of the report in force, or null without one.
  readonly reportStatus: string | null;
}

export interface ToolbarState {
  readonly save: boolean;
  readonly openBrowser: boolean;
  readonly verify: boolean;
  readonly exports: Readonly<Record<PresentationFormat, boolean>>;
}

export function toolbarState(flags: WorkbenchFlags): ToolbarState {
  const clean = flags.layoutChecked && flags.layoutIssues === 0;
  const idle = !flags.exporting && !flags.loading && !flags.dirty;
  // A report in force that does not pass closes the finished formats.
  const finished = idle && clean && (flags.reportStatus === null || exportAllowed(flags.reportStatus, null));
  return {
    save: flags.dirty && !flags.saving && !flags.rendering && clean && !flags.jsonError && !flags.previewError,
    openBrowser: !flags.loading && !flags.dirty && clean,
    verify: !flags.verifying && !flags.exporting && !flags.loading && !flags.dirty && clean,
    exports: {
      // Slides still measuring keep even JSON back: what leaves must be what was checked.
      json: idle && flags.layoutChecked && flags.reportStatus !== "blocked",
      pdf: finished && flags.hasPreviewHtml,
      html: finished,
      pptx: finished,
    },
  };
}
