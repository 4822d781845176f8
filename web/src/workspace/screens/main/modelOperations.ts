// Model operations that not every model offers yet (settings writes,
// connections, native sessions). A control whose operation is missing is left
// out instead of failing when pressed.

import type { WorkspaceModel } from "../../model/WorkspaceModel";

export type Operation = (...args: never[]) => unknown;

export function modelOperation<F extends Operation>(model: WorkspaceModel, name: string): F | null {
  const candidate = (model as unknown as Record<string, unknown>)[name];
  return typeof candidate === "function" ? (candidate.bind(model) as F) : null;
}
