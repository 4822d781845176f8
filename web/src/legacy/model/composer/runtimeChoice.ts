// What a choice in the runtime menu asks for: a model and an effort to stage
// for the next turn, nothing when it is what is in force, or a refusal when
// the history holds images the chosen model could not read.

import { capabilitiesOf, type ModelCatalogue } from "./modelCatalogue";

export interface StagedChoice {
  readonly revision: number;
  readonly model: string;
  readonly effort: string;
}

export interface RuntimeChoiceInput {
  readonly model?: string;
  readonly effort?: string;
  readonly staged: StagedChoice | null;
  readonly sessionModel: string;
  readonly effortInForce: string;
  readonly hasNativeImages: boolean;
  // Null when the catalogue was not asked for this conversation.
  readonly catalogue: ModelCatalogue | null;
}

export type RuntimeChoice =
  | { readonly kind: "unchanged" }
  | { readonly kind: "refused-native-images" }
  | { readonly kind: "stage"; readonly model: string; readonly effort: string };

export function decideRuntimeChoice(input: RuntimeChoiceInput): RuntimeChoice {
  const model = input.model ?? input.staged?.model ?? input.sessionModel;
  const effort = input.model !== undefined ? (input.effort ?? "") : (input.effort ?? input.staged?.effort ?? input.effortInForce ?? "");
  if (!input.staged && model === input.sessionModel && effort === input.effortInForce) return { kind: "unchanged" };
  if (model !== input.sessionModel && input.hasNativeImages && capabilitiesOf(input.catalogue, model)?.image.mode !== "native") {
    return { kind: "refused-native-images" };
  }
  return { kind: "stage", model, effort };
}
