export const CAPABILITY = {
  workspace: "workspace.v1",
  localDev: "workspace.local-dev.v2",
  realKeySlice: "workspace.real-key-slice.v1",
  i18n: "workspace.i18n.v1",
  messageTiming: "workspace.message-timing.v1",
  assistantPreview: "workspace.assistant-preview.v1",
  extensionsManager: "workspace.extensions.manager.v1",
  extensionsOwnerReview: "workspace.extensions.owner-review.v1",
  extensions: "workspace.extensions.v1",
  runtimePermissions: "workspace.runtime-permissions.v1",
  runtimeStageEvents: "workspace.runtime-stage-events.v1",
  runtimeForm: "workspace.runtime-form.v1",
  connectionModels: "workspace.connection-models.v1",
  nativeSession: "workspace.native-session.v1",
  userInteraction: "workspace.user-interaction.v1",
  interaction: "workspace.interaction.v2",
  media: "workspace.media.v1",
  mediaStates: "workspace.media.states.v1",
  agentsArchive: "workspace.agents.archive.v1",
  colleagueSchedules: "workspace.colleague-schedules.v1",
  localChannels: "workspace.local-channels.v1",
  localChannelsPeer: "workspace.local-channels.peer.v1",
  channelPass: "workspace.channel-pass.v1",
  channelQueue: "workspace.channel-queue.v1",
  channelAutonomy: "workspace.channel-autonomy.v1",
} as const;

export type KnownCapability = (typeof CAPABILITY)[keyof typeof CAPABILITY];

export const CLIENT_CAPABILITIES: readonly string[] = Object.freeze([
  CAPABILITY.extensionsManager,
  CAPABILITY.extensionsOwnerReview,
  CAPABILITY.assistantPreview,
]);

export const MAX_CORE_CAPABILITIES = 128;

const CAPABILITY_PATTERN = /^[a-z][a-z0-9.-]{0,100}$/;

export function isCapabilityName(value: unknown): value is string {
  return typeof value === "string" && CAPABILITY_PATTERN.test(value);
}

// One bad entry spoils the whole announcement: a Core that cannot spell its
// capabilities gets none of the gated behaviour.
export function readCapabilities(value: unknown): ReadonlySet<string> {
  if (!Array.isArray(value) || value.length > MAX_CORE_CAPABILITIES) return new Set();
  if (!value.every(isCapabilityName)) return new Set();
  return new Set(value as string[]);
}
