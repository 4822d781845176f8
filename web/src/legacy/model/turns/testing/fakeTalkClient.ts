import { vi, type Mock } from "vitest";
import type { EngineClient } from "../../../engine/client";
import { EngineRequestError } from "../../../engine/errors";

export interface FakeTalkClient {
  connected: boolean;
  methods: Set<string>;
  features: Set<string>;
  events: Set<string>;
  submit: Mock<(request: unknown) => Promise<unknown>>;
  send: Mock<(request: unknown) => Promise<unknown>>;
  steer: Mock<(request: unknown) => Promise<unknown>>;
  interrupt: Mock<(request: unknown) => Promise<unknown>>;
  approvalReply: Mock<(...args: unknown[]) => Promise<unknown>>;
  approveForTask: Mock<(...args: unknown[]) => Promise<unknown>>;
  revokeTaskApproval: Mock<(...args: unknown[]) => Promise<unknown>>;
  replyExternalQuestion: Mock<(...args: unknown[]) => Promise<unknown>>;
  replyAgentQuestion: Mock<(...args: unknown[]) => Promise<unknown>>;
  replyExternalApproval: Mock<(...args: unknown[]) => Promise<unknown>>;
  replyAgentApproval: Mock<(...args: unknown[]) => Promise<unknown>>;
  compactSession: Mock<(...args: unknown[]) => Promise<unknown>>;
  rewindSession: Mock<(...args: unknown[]) => Promise<unknown>>;
  resumeSession: Mock<(...args: unknown[]) => Promise<unknown>>;
}

export const busyError = () => new EngineRequestError("busy", -32002);

/** A client whose calls the test scripts; it serves `session.submit` and `session.steer` unless told. */
export function fakeTalkClient(options: { methods?: string[]; features?: string[]; events?: string[] } = {}) {
  const fake: FakeTalkClient = {
    connected: true,
    methods: new Set(options.methods ?? ["session.submit", "session.steer"]),
    features: new Set(options.features ?? []),
    events: new Set(options.events ?? []),
    submit: vi.fn(async (_request: unknown): Promise<unknown> => ({ submission: "started" })),
    send: vi.fn(async (_request: unknown): Promise<unknown> => ({})),
    steer: vi.fn(async (_request: unknown): Promise<unknown> => ({})),
    interrupt: vi.fn(async (_request: unknown): Promise<unknown> => ({})),
    approvalReply: vi.fn(async (..._args: unknown[]): Promise<unknown> => ({})),
    approveForTask: vi.fn(async (..._args: unknown[]): Promise<unknown> => ({})),
    revokeTaskApproval: vi.fn(async (..._args: unknown[]): Promise<unknown> => ({})),
    replyExternalQuestion: vi.fn(async (..._args: unknown[]): Promise<unknown> => ({})),
    replyAgentQuestion: vi.fn(async (..._args: unknown[]): Promise<unknown> => ({})),
    replyExternalApproval: vi.fn(async (..._args: unknown[]): Promise<unknown> => ({})),
    replyAgentApproval: vi.fn(async (..._args: unknown[]): Promise<unknown> => ({})),
    compactSession: vi.fn(async (..._args: unknown[]): Promise<unknown> => ({})),
    rewindSession: vi.fn(async (..._args: unknown[]): Promise<unknown> => ({})),
    resumeSession: vi.fn(async (..._args: unknown[]): Promise<unknown> => ({ history: [] })),
  };
  const client = {
    get connected() {
      return fake.connected;
    },
    supports: (name: string) => fake.methods.has(name),
    supportsFeature: (name: string) => fake.features.has(name),
    supportsEvent: (name: string) => fake.events.has(name),
    submit: (request: unknown) => fake.submit(request),
    send: (request: unknown) => fake.send(request),
    steer: (request: unknown) => fake.steer(request),
    interrupt: (sessionId: string) => fake.interrupt(sessionId),
    approvalReply: (...args: unknown[]) => fake.approvalReply(...args),
    approveForTask: (...args: unknown[]) => fake.approveForTask(...args),
    revokeTaskApproval: (...args: unknown[]) => fake.revokeTaskApproval(...args),
    replyExternalQuestion: (...args: unknown[]) => fake.replyExternalQuestion(...args),
    replyAgentQuestion: (...args: unknown[]) => fake.replyAgentQuestion(...args),
    replyExternalApproval: (...args: unknown[]) => fake.replyExternalApproval(...args),
    replyAgentApproval: (...args: unknown[]) => fake.replyAgentApproval(...args),
    compactSession: (...args: unknown[]) => fake.compactSession(...args),
    rewindSession: (...args: unknown[]) => fake.rewindSession(...args),
    resumeSession: (...args: unknown[]) => fake.resumeSession(...args),
  } as unknown as EngineClient;
  return { fake, client };
}
