// One collaboration model per engine connection. It outlives the overlay, so
// closing it to sign in again keeps drafts and unconfirmed writes; leaving on
// purpose, or losing the connection, discards it.

import type { EngineClient } from "../../engine";
import { COLLABORATION_FEATURE } from "../../engine/operations/collaboration";
import { CollaborationModel, type CollaborationClient } from "./CollaborationModel";

const models = new WeakMap<CollaborationClient, CollaborationModel>();

export function collaborationModelFor(client: CollaborationClient): CollaborationModel {
  let model = models.get(client);
  if (!model) {
    model = new CollaborationModel(client);
    models.set(client, model);
  }
  return model;
}

export function discardCollaborationModel(client: CollaborationClient): void {
  models.get(client)?.dispose();
  models.delete(client);
}

/** Whether the engine offers shared Workspaces at all. */
export function collaborationOffered(client: Pick<EngineClient, "supportsFeature">): boolean {
  return client.supportsFeature(COLLABORATION_FEATURE);
}
