// Workspace models connected to fresh fake engines, the way the app connects
// them; `stopAll` ends every controller and engine it started.
import { WorkspaceConnectionController } from "../model/connection/WorkspaceConnectionController";
import { WorkspaceCoreClient } from "../core/client";
import { fakeLocalization } from "./fakeLocalization";
import type { WorkspaceModel } from "../model/WorkspaceModel";
import { nodeSocketFactory, startFakeEngine, type RunningEngine } from "../../testing/fakeEngineProcess";

export function fakeEngineModels() {
  const running: RunningEngine[] = [];
  const controllers: WorkspaceConnectionController[] = [];
  return {
    async connect(scenario: object): Promise<WorkspaceModel> {
      const engine = await startFakeEngine(scenario);
      running.push(engine);
      const controller = new WorkspaceConnectionController(async () => engine.connection, {
        client: (connection, onDisconnect) =>
          new WorkspaceCoreClient(connection, onDisconnect, { localization: fakeLocalization(), socketFactory: nodeSocketFactory }),
      });
      controllers.push(controller);
      await controller.start();
      return controller.getSnapshot().model as WorkspaceModel;
    },
    stopAll(): void {
      for (const controller of controllers.splice(0)) controller.stop();
      for (const engine of running.splice(0)) engine.stop();
    },
  };
}
