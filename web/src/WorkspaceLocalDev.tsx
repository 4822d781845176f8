// The Workspace interface's module, loaded lazily by the entry switch: the
// Workspace client, model and screens.
export { default } from "./workspace/WorkspaceRoot";
export type { WorkspaceMode } from "./workspace/WorkspaceRoot";
