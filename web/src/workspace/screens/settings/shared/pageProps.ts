import type { WorkspaceModel } from "../../../model/WorkspaceModel";
import type { WorkspaceModelView } from "../../../model/modelView";

// What every workspace page of the settings dialog receives.
export interface WorkspacePageProps {
  // The settings model (its own connection in the production mode).
  readonly model: WorkspaceModel;
  readonly view: WorkspaceModelView;
  // Whether this page holds an unsaved draft, for the discard guard.
  readonly onDirty: (dirty: boolean) => void;
}
