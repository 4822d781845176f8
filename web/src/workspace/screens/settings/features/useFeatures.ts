// Reads the features record once per workspace and generation, polls while
// a schedule runs, and sends one guarded write at a time. Each answer
// replaces the record; a write that fails leaves the outcome open.

import { useCallback, useEffect, useRef, useState } from "react";
import type { WorkspaceModel } from "../../../model/WorkspaceModel";
import { isRunning, readFeatures, type FeaturesRecord } from "./featuresRecord";

const POLL_MS = 1500;

export interface Features {
  readonly record: FeaturesRecord | null;
  readonly notice: string | null;
  readonly busy: boolean;
  // Resolves true when the write was confirmed; on failure shows `failureKey`.
  write(method: string, params: Record<string, unknown>, failureKey: string): Promise<boolean>;
  read(method: string, params: Record<string, unknown>): Promise<unknown>;
  setNotice(notice: string | null): void;
}

export function useFeatures(model: WorkspaceModel, workspaceId: string, generation: string): Features {
  const [record, setRecord] = useState<FeaturesRecord | null>(null);
  const [notice, setNotice] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const scope = `${workspaceId}|${generation}`;
  const live = useRef(scope);
  live.current = scope;

  useEffect(() => {
    let current = true;
    setRecord(null);
    setNotice(null);
    model.workspaceRequest("workspace.features.list").then(
      (answer) => {
        const read = readFeatures(answer);
        if (!current) return;
        if (read) setRecord(read);
        else setNotice("ws.features.loadFailed");
      },
      () => current && setNotice("ws.features.loadFailed"),
    );
    return () => {
      current = false;
    };
  }, [model, scope]);

  const running = record !== null && isRunning(record);
  useEffect(() => {
    if (!running) return;
    const timer = setInterval(() => {
      const asked = live.current;
      model.workspaceRequest("workspace.features.list").then(
        (answer) => {
          const read = readFeatures(answer);
          if (asked !== live.current) return;
          if (read) setRecord(read);
          else setNotice("ws.schedules.checking");
        },
        () => asked === live.current && setNotice("ws.schedules.checking"),
      );
    }, POLL_MS);
    return () => clearInterval(timer);
  }, [model, running]);

  const write = useCallback(
    async (method: string, params: Record<string, unknown>, failureKey: string) => {
      if (!record) return false;
      const asked = live.current;
      setBusy(true);
      try {
        const answer = readFeatures(await model.workspaceRequest(method, { ...params, expectedRevision: record.revision }));
        if (asked !== live.current) return false;
        if (!answer) throw new Error("unreadable features record");
        setRecord(answer);
        setNotice(null);
        return true;
      } catch {
        if (asked === live.current) setNotice(failureKey);
        return false;
      } finally {
        setBusy(false);
      }
    },
    [model, record],
  );

  const read = useCallback((method: string, params: Record<string, unknown>) => model.workspaceRequest(method, params), [model]);

  return { record, notice, busy, write, read, setNotice };
}
