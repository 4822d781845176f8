// The Workspace interface's module, loaded lazily by the entry switch: the
// Workspace client, model and screens. Its file name names the loaded chunk,
// which the start-up checks look for.
export { default } from "./WorkspaceRoot";
export type { WorkspaceMode } from "./WorkspaceRoot";
