// The dialog follows the desktop's pending crash report: it rereads it on
// mount and whenever the error boundary says it may have changed.

import { useCallback, useEffect, useRef, useState } from "react";
import {
  discardPendingCrashReport,
  pendingCrashReport,
  submitCrashReport,
  type DesktopCrashDraft,
  type DesktopCrashReceipt,
} from "../native/crashCommands";
import { CRASH_DRAFT_UPDATED_EVENT } from "./rendererState";
import { buildCrashSubmission, limitNote } from "./crashSubmission";

export type CrashFailure = "discard" | "upload";

export interface CrashConsent {
  readonly draft: DesktopCrashDraft | null;
  readonly note: string;
  readonly submitting: boolean;
  readonly failure: CrashFailure | null;
  readonly receipt: DesktopCrashReceipt | null;
  changeNote(text: string): void;
  discard(): Promise<void>;
  submit(): Promise<void>;
  closeReceipt(): void;
}

export function useCrashConsent(): CrashConsent {
  const [draft, setDraft] = useState<DesktopCrashDraft | null>(null);
  const [note, setNote] = useState("");
  const [submitting, setSubmitting] = useState(false);
  const [failure, setFailure] = useState<CrashFailure | null>(null);
  const [receipt, setReceipt] = useState<DesktopCrashReceipt | null>(null);
  // Only the newest read applies; a finished discard or upload also makes
  // older reads stale, since they may still carry the report just removed.
  const readGeneration = useRef(0);
  const submittingNow = useRef(false);

  useEffect(() => {
    let mounted = true;
    const read = () => {
      const generation = ++readGeneration.current;
      pendingCrashReport().then(
        (answer) => {
          if (mounted && generation === readGeneration.current) setDraft(answer);
        },
        () => {},
      );
    };
    read();
    window.addEventListener(CRASH_DRAFT_UPDATED_EVENT, read);
    return () => {
      mounted = false;
      window.removeEventListener(CRASH_DRAFT_UPDATED_EVENT, read);
    };
  }, []);

  const discard = useCallback(async () => {
    setFailure(null);
    try {
      await discardPendingCrashReport();
    } catch {
      setFailure("discard");
      return;
    }
    readGeneration.current += 1;
    setDraft(null);
    setNote("");
  }, []);

  const submit = useCallback(async () => {
    if (draft === null || submittingNow.current) return;
    submittingNow.current = true;
    setFailure(null);
    setSubmitting(true);
    try {
      const answer = await submitCrashReport(buildCrashSubmission(draft, note));
      readGeneration.current += 1;
      setReceipt(answer);
      setDraft(null);
      setNote("");
    } catch {
      setFailure("upload");
    } finally {
      submittingNow.current = false;
      setSubmitting(false);
    }
  }, [draft, note]);

  return {
    draft,
    note,
    submitting,
    failure,
    receipt,
    changeNote: (text) => setNote(limitNote(text)),
    discard,
    submit,
    closeReceipt: () => setReceipt(null),
  };
}
