// A window, engine and desktop around a dock model, recording what it asks.
import { vi } from "vitest";
import type { PluginRecord, SkillRecord } from "../../window/engineRecords";
import type { DockClient, DockConversation, DockHost } from "../dockHost";
import { DockModel } from "../DockModel";

export interface FakeDockWorld {
  zone: string;
  selected: DockConversation | null;
  remembered: DockConversation | null;
  conversations: DockConversation[];
  plugins: readonly PluginRecord[];
  skills: readonly SkillRecord[];
  confirmAnswer: boolean;
  personal: boolean;
  notices: [string, string][];
  unseen: string[];
  sent: [string, string][];
  composed: string[];
  client: DockClient | null;
}

export function fakeClient(overrides: Partial<DockClient> = {}): DockClient {
  return {
    listPlugins: vi.fn(async () => ({ plugins: [] })),
    setPlugin: vi.fn(async () => ({})),
    listSkills: vi.fn(async () => ({ skills: [] })),
    filesSearch: vi.fn(async () => ({ files: [] })),
    projectPanels: vi.fn(async () => ({ panels: [] })),
    ...overrides,
  };
}

export function fakeDock(change: Partial<FakeDockWorld> = {}) {
  const project: DockConversation = { sessionId: "p1", cwd: "/home/me/board", place: "projects" };
  const world: FakeDockWorld = {
    zone: "projects",
    selected: project,
    remembered: project,
    conversations: [project, { sessionId: "c1", cwd: "/home/me/.tavo/workspace", place: "chat" }],
    plugins: [{ name: "board", enabled: true, description: "", panels: [{ id: "main", title: "Board" }] }],
    skills: [],
    confirmAnswer: true,
    personal: true,
    notices: [],
    unseen: [],
    sent: [],
    composed: [],
    client: fakeClient(),
    ...change,
  };
  const native = {
    startPanel: vi.fn(async () => "http://127.0.0.1:4310/"),
    ensureWidth: vi.fn(async () => true),
    openWindow: vi.fn(async () => undefined),
    now: () => 1_700_000_123_456,
  };
  const confirm = vi.fn(() => world.confirmAnswer);
  const host: DockHost = {
    native,
    client: () => world.client,
    locale: () => "en",
    zone: () => world.zone,
    showProjects: () => {
      world.zone = "projects";
    },
    selected: () => world.selected,
    conversation: (sessionId) => world.conversations.find((entry) => entry.sessionId === sessionId) ?? null,
    rememberedProject: () => world.remembered,
    openSession: (sessionId) => {
      world.selected = world.conversations.find((entry) => entry.sessionId === sessionId) ?? null;
    },
    plugins: () => world.plugins,
    setPlugins: (plugins) => {
      world.plugins = plugins;
    },
    setSkills: (skills) => {
      world.skills = skills;
    },
    mayLeave: () => true,
    confirm,
    notice: (sessionId, text) => world.notices.push([sessionId, text]),
    markUnseen: (sessionId) => world.unseen.push(sessionId),
    isPersonal: () => world.personal,
    send: async (sessionId, text) => {
      world.sent.push([sessionId, text]);
    },
    compose: (text) => world.composed.push(text),
  };
  return { dock: new DockModel(host), world, native, confirm, project };
}
