// Reads the feature list once per workspace and generation, polls while a
// schedule runs, and sends one guarded write at a time. Each answer replaces
// the list; a write that fails leaves the outcome open.

import { useCallback, useEffect, useRef, useState } from "react";
import { isScheduleRunning, type FeatureList, type SkillText } from "../../../core/featureList";
import type { WorkspaceModel } from "../../../model/WorkspaceModel";

const POLL_MS = 1500;

/** A write against the list's revision; it answers the new list, or null when unreadable. */
export type FeatureWrite = (expectedRevision: number) => Promise<FeatureList | null>;

export type FeaturesModel = Pick<WorkspaceModel, "listFeatures" | "readSkill">;

export interface Features {
  readonly record: FeatureList | null;
  readonly notice: string | null;
  readonly busy: boolean;
  // Resolves true when the write was confirmed; on failure shows `failureKey`.
  write(change: FeatureWrite, failureKey: string): Promise<boolean>;
  readSkill(id: string): Promise<SkillText | null>;
  setNotice(notice: string | null): void;
}

export function useFeatures(model: FeaturesModel, workspaceId: string, generation: string): Features {
  const [record, setRecord] = useState<FeatureList | null>(null);
  const [notice, setNotice] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const scope = `${workspaceId}|${generation}`;
  const live = useRef(scope);
  live.current = scope;

  useEffect(() => {
    let current = true;
    setRecord(null);
    setNotice(null);
    model.listFeatures().then(
      (read) => {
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

  const running = record !== null && isScheduleRunning(record);
  useEffect(() => {
    if (!running) return;
    const timer = setInterval(() => {
      const asked = live.current;
      model.listFeatures().then(
        (read) => {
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
    async (change: FeatureWrite, failureKey: string) => {
      if (!record) return false;
      const asked = live.current;
      setBusy(true);
      try {
        const answer = await change(record.revision);
        if (asked !== live.current) return false;
        if (!answer) throw new Error("unreadable feature list");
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
    [record],
  );

  const readSkill = useCallback((id: string) => model.readSkill(id), [model]);

  return { record, notice, busy, write, readSkill, setNotice };
}
