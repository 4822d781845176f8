export {
  EngineClient,
  type EngineClientOptions,
  type InitializeResult,
  type SnapshotRequiredReport,
} from "./client";
export {
  CLIENT_FEATURES,
  supportsAgentDelegatedInteraction,
  supportsExternalDelegatedInteraction,
  supportsExternalQuestions,
  supportsPresentationSurface,
  supportsTaskApprovals,
  type CapabilitySource,
} from "./capabilities";
export { readDiscoveryRecord, type DiscoveryRecord } from "./discovery";
export { ENGINE_FAILURE, EngineClientError, EngineRequestError, isMethodNotFound, METHOD_NOT_FOUND } from "./errors";
export type { EngineEvent, EngineEventListener } from "./events";
export type { EventRecovery } from "./streamRecovery";
export {
  ExternalCommandRetryStore,
  type ExternalCommandMethod,
  type ExternalCommandRetryStoreOptions,
} from "./externalCommandRetryStore";
export type { CollaborationResult } from "./operations/collaboration";
export { CODING_EXECUTORS, readCodingSettings, type CodingExecutor, type CodingSettings } from "./operations/codingSettings";
