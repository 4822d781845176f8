// Carries out the runtime form's Apply. Pi and the compatibility engine
// switch first and choose the connection model second; other engines send
// one form. Once the engine has switched, the form's scope has moved on, so a
// failing second step is reported as a partial result instead of being
// dropped as an answer for an old scope.

import type { Restart, RuntimeForm, RuntimeFormResult } from "../../../model/colleagueOperations";
import { COMPAT_ENGINE } from "./runtimeFormRules";

export interface ApplyOperations {
  applyForm(form: RuntimeForm, restart: Restart): Promise<RuntimeFormResult>;
  selectConnectionModel(connectionId: string, modelId: string, revision: number, effort: string | null): Promise<void>;
}

export interface ApplyChoice {
  readonly runtimeId: string;
  readonly engineChanged: boolean;
  // Model or effort differ from the saved selection.
  readonly modelChanged: boolean;
  readonly modelId: string;
  readonly effort: string | null;
  readonly revision: number;
  // Present when the engine file must be confirmed.
  readonly confirm?: { readonly fingerprint: string; readonly loginSource: "host" | "isolated" };
  // Pi's connection, when its model list belongs to the current one.
  readonly connectionId?: string | null;
  readonly restart: Restart;
}

export type ApplyOutcome =
  | { readonly kind: "applied" }
  | { readonly kind: "partial"; readonly reason: string }
  | { readonly kind: "failed"; readonly error: unknown };

const failureText = (failed: NonNullable<RuntimeFormResult["failed"]>) => {
  const key = failed.data && typeof failed.data.messageKey === "string" ? failed.data.messageKey : undefined;
  return key ?? failed.message;
};

async function twoStep(choice: ApplyChoice, operations: ApplyOperations): Promise<ApplyOutcome> {
  let switched = false;
  if (choice.engineChanged) {
    const result = await operations.applyForm({ runtimeId: choice.runtimeId }, choice.restart);
    if (result.failed) return { kind: "failed", error: new Error(failureText(result.failed)) };
    switched = true;
  }
  if (choice.runtimeId !== "pi" || !choice.modelChanged) return { kind: "applied" };
  if (!choice.connectionId) return switched ? { kind: "partial", reason: "ws.rf.piNoConnection" } : { kind: "failed", error: new Error("ws.rf.piNoConnection") };
  try {
    await operations.selectConnectionModel(choice.connectionId, choice.modelId, choice.revision, choice.effort);
    return { kind: "applied" };
  } catch (error) {
    if (!switched) return { kind: "failed", error };
    return { kind: "partial", reason: error instanceof Error ? error.message : String(error) };
  }
}

export async function applyRuntimeChoice(choice: ApplyChoice, operations: ApplyOperations): Promise<ApplyOutcome> {
  try {
    if (choice.runtimeId === "pi" || choice.runtimeId === COMPAT_ENGINE) return await twoStep(choice, operations);
    const form: RuntimeForm = {
      runtimeId: choice.runtimeId,
      ...(choice.confirm ? { confirm: choice.confirm } : {}),
      ...(choice.modelChanged ? { model: { modelId: choice.modelId, expectedRevision: choice.revision, effort: choice.effort } } : {}),
    };
    const result = await operations.applyForm(form, choice.restart);
    return result.failed ? { kind: "partial", reason: failureText(result.failed) } : { kind: "applied" };
  } catch (error) {
    return { kind: "failed", error };
  }
}
