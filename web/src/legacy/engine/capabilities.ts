import { isObject, stringsOf } from "../../lib/json";

export const CLIENT_FEATURES = [
  "external.sessions.terminal-handoff.v1",
  "external.questions.v1",
  "external.delegated-interaction.v1",
  "agent.delegated-interaction.v1",
  "task.approvals.v1",
] as const;

export const CLIENT_CAPABILITIES = Object.freeze({
  client: "tavo-desktop",
  protocolVersion: 1,
  features: CLIENT_FEATURES,
});

// What the engine said it serves, sends and does, from its handshake reply.
export interface EngineCapabilities {
  readonly methods: ReadonlySet<string>;
  readonly events: ReadonlySet<string>;
  readonly features: ReadonlySet<string>;
}

export const NO_CAPABILITIES: EngineCapabilities = Object.freeze({
  methods: new Set<string>(),
  events: new Set<string>(),
  features: new Set<string>(),
});

export function readEngineCapabilities(value: unknown): EngineCapabilities {
  const record = isObject(value) ? value : {};
  return {
    methods: new Set(stringsOf(record.methods)),
    events: new Set(stringsOf(record.events)),
    features: new Set(stringsOf(record.features)),
  };
}

export interface CapabilitySource {
  supports(method: string): boolean;
  supportsEvent(name: string): boolean;
  supportsFeature(name: string): boolean;
}

type Client = CapabilitySource | null | undefined;

function all(client: Client, methods: readonly string[], events: readonly string[], features: readonly string[]): boolean {
  if (!client) return false;
  return (
    methods.every((name) => client.supports(name)) &&
    events.every((name) => client.supportsEvent(name)) &&
    features.every((name) => client.supportsFeature(name))
  );
}

export function supportsPresentationSurface(client: Client): boolean {
  return all(client, ["presentation.update", "presentation.render", "presentation.preview"], ["event.surface"], []);
}

export function supportsExternalQuestions(client: Client): boolean {
  return all(
    client,
    ["external.question.reply"],
    ["external.question.request", "external.question.resolved"],
    ["external.questions.v1"],
  );
}

export function supportsExternalDelegatedInteraction(client: Client): boolean {
  return (
    supportsExternalQuestions(client) &&
    all(
      client,
      ["external.approval.reply"],
      ["external.approval.request", "external.approval.resolved"],
      ["external.delegated-interaction.v1"],
    )
  );
}

export function supportsAgentDelegatedInteraction(client: Client): boolean {
  return (
    supportsExternalQuestions(client) &&
    all(
      client,
      ["agent.question.reply", "agent.approval.reply"],
      ["agent.question.request", "agent.question.resolved", "agent.approval.request", "agent.approval.resolved"],
      ["agent.delegated-interaction.v1"],
    )
  );
}

export function supportsTaskApprovals(client: Client): boolean {
  return all(
    client,
    ["approval.reply", "session.task-approval.revoke"],
    ["event.task_approval_state"],
    ["task.approvals.v1"],
  );
}
