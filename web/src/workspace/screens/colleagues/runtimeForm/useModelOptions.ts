// Loads the model list the runtime form offers for the chosen engine: none
// for the compatibility engine, the connection's models for Pi, the runtime
// form's options for every other engine. A late answer for an older key is
// dropped.

import { useEffect, useState } from "react";
import type { RuntimeFormOptions } from "../../../core/runtimeRecords";
import type { WorkspaceModel } from "../../../model/WorkspaceModel";
import { COMPAT_ENGINE, type ModelData } from "./runtimeFormRules";

export interface OptionsData extends ModelData {
  readonly runtimeId: string;
  readonly source: "live" | "official" | "engine_default" | "none" | "connection";
  readonly revision: number;
  readonly connectionId?: string;
  readonly form?: RuntimeFormOptions;
}

export type OptionsLoad =
  | { readonly key: string; readonly state: "loading" }
  | { readonly key: string; readonly state: "ok"; readonly data: OptionsData }
  | { readonly key: string; readonly state: "error"; readonly message: string };

const empty = (runtimeId: string, source: OptionsData["source"]): OptionsData => ({
  runtimeId,
  models: [],
  defaultModelId: null,
  selected: null,
  source,
  revision: 0,
});

async function loadOptions(model: WorkspaceModel, engine: string, agentId: string, connection: { id: string; defaultModel: string | null } | null): Promise<OptionsData> {
  if (engine === COMPAT_ENGINE) return empty(engine, "none");
  if (engine === "pi") {
    if (!connection || !model.supportsConnectionModels()) return empty(engine, "connection");
    const list = await model.listConnectionModels(agentId, connection.id);
    return {
      runtimeId: engine,
      models: list.models,
      defaultModelId: connection.defaultModel,
      selected: { modelId: list.selectedModelId ?? null, effort: list.selectedEffort ?? null },
      source: "connection",
      revision: list.revision,
      connectionId: connection.id,
    };
  }
  const form = await model.runtimeFormOptions(engine, agentId);
  return { runtimeId: engine, models: form.models, defaultModelId: form.defaultModelId, selected: form.selected, source: form.modelSource, revision: form.revision, form };
}

export function useModelOptions(
  model: WorkspaceModel,
  key: string,
  engine: string,
  agentId: string,
  connection: { id: string; defaultModel: string | null } | null,
): OptionsLoad {
  const [load, setLoad] = useState<OptionsLoad>({ key, state: "loading" });
  useEffect(() => {
    let current = true;
    setLoad({ key, state: "loading" });
    loadOptions(model, engine, agentId, connection).then(
      (data) => current && setLoad({ key, state: "ok", data }),
      (failure: unknown) => current && setLoad({ key, state: "error", message: failure instanceof Error ? failure.message : String(failure) }),
    );
    return () => {
      current = false;
    };
    // The key names everything the list depends on.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [model, key]);
  return load.key === key ? load : { key, state: "loading" };
}
