// One channel model per Workspace model, shared by every view that shows
// groups (the group section, the roster, the inspectors).

import type { WorkspaceModel } from "../WorkspaceModel";
import { ChannelModel } from "./ChannelModel";

const models = new WeakMap<WorkspaceModel, ChannelModel>();

export function channelModelFor(workspace: WorkspaceModel): ChannelModel {
  let model = models.get(workspace);
  if (!model) {
    model = new ChannelModel(workspace);
    models.set(workspace, model);
  }
  return model;
}
