export { EngineLifecycle, type WindowHooks } from "./EngineLifecycle";
export { LegacyLifecycle } from "./LegacyLifecycle";
export { useLifecycle } from "./useLifecycle";
export { SHIPPED_ENGINE_VERSION, compareEngineVersion, compareVersions } from "./versions";
export type { EngineTaskRow } from "./engineTasks";
export type { EngineInfo, EnginePhase, LifecycleState, StartIntent } from "./lifecycleState";
