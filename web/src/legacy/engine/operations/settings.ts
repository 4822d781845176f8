import { callOptional, type EngineParams, type OperationHost } from "../operationHost";

// Settings calls name the project in view, so the engine answers for it.
function inProject(record: EngineParams, cwd: string | undefined): EngineParams {
  return { ...record, cwd };
}

export const settingsOperations = {
  getComputerSettings(this: OperationHost, cwd?: string): Promise<unknown> {
    return callOptional(this, "settings.computer.get", { cwd });
  },
  saveComputerSettings(this: OperationHost, mode: string, apps: unknown, cwd?: string): Promise<unknown> {
    return this.call("settings.computer.save", { mode, apps, cwd });
  },
  installCoreBrowser(this: OperationHost, cwd?: string): Promise<unknown> {
    return this.call("settings.computer.browser.install", { cwd });
  },
  getDecisionSettings(this: OperationHost, cwd?: string): Promise<unknown> {
    return callOptional(this, "settings.decision.get", { cwd });
  },
  saveDecisionSettings(this: OperationHost, payload: EngineParams, cwd?: string): Promise<unknown> {
    return this.call("settings.decision.save", inProject(payload, cwd));
  },
  testDecisionSettings(this: OperationHost, payload: EngineParams, cwd?: string): Promise<unknown> {
    return this.call("settings.decision.test", inProject(payload, cwd));
  },
  prepareZedaRuntime(this: OperationHost, confirmDownload: boolean): Promise<unknown> {
    return this.call("settings.decision.zeda.prepare", { confirmDownload });
  },
  listProviderSettings(this: OperationHost, cwd?: string): Promise<unknown> {
    return callOptional(this, "settings.providers.list", { cwd });
  },
  testProviderSettings(this: OperationHost, settings: EngineParams, cwd?: string): Promise<unknown> {
    return this.call("settings.providers.test", inProject(settings, cwd));
  },
  saveProviderSettings(this: OperationHost, settings: EngineParams, cwd?: string): Promise<unknown> {
    return this.call("settings.providers.save", inProject(settings, cwd));
  },
  testVisionSettings(this: OperationHost, settings: EngineParams, cwd?: string): Promise<unknown> {
    return this.call("settings.vision.test", inProject(settings, cwd));
  },
  saveVisionSettings(this: OperationHost, settings: EngineParams, cwd?: string): Promise<unknown> {
    return this.call("settings.vision.save", inProject(settings, cwd));
  },
  createProviderConnection(this: OperationHost, connection: EngineParams, cwd?: string): Promise<unknown> {
    return this.call("settings.providers.connections.create", inProject(connection, cwd));
  },
  testProviderConnection(this: OperationHost, id: string, cwd?: string): Promise<unknown> {
    return this.call("settings.providers.connections.test", { id, cwd });
  },
  useProviderConnection(this: OperationHost, id: string, cwd?: string): Promise<unknown> {
    return this.call("settings.providers.connections.use", { id, cwd });
  },
  removeProviderConnection(this: OperationHost, id: string, cwd?: string): Promise<unknown> {
    return this.call("settings.providers.connections.remove", { id, cwd });
  },
  saveProviderFailover(this: OperationHost, connectionIds: readonly string[], cwd?: string): Promise<unknown> {
    return this.call("settings.providers.failover.save", { connectionIds, cwd });
  },
  unpinProjectProfile(this: OperationHost, cwd?: string): Promise<unknown> {
    return callOptional(this, "settings.profiles.unpin", { cwd });
  },
  listOrganizationConnections(this: OperationHost, cwd?: string): Promise<unknown> {
    return callOptional(this, "settings.organizations.list", { cwd });
  },
  enrollOrganizationConnection(this: OperationHost, enrollment: EngineParams, cwd?: string): Promise<unknown> {
    return this.call("settings.organizations.enroll", inProject(enrollment, cwd));
  },
  useOrganizationConnection(this: OperationHost, id: string, cwd?: string): Promise<unknown> {
    return this.call("settings.organizations.use", { id, cwd });
  },
  removeOrganizationConnection(this: OperationHost, id: string, cwd?: string): Promise<unknown> {
    return this.call("settings.organizations.remove", { id, cwd });
  },
  checkOrganizationConnection(this: OperationHost, id: string, cwd?: string): Promise<unknown> {
    return this.call("settings.organizations.check", { id, cwd });
  },
};

export type SettingsOperations = typeof settingsOperations;
