import { describe, expect, it, vi } from "vitest";
import type { ConversationModels } from "../conversations/conversationWiring";
import type { DockModel } from "../dock/DockModel";
import type { LegacyWindowModel } from "../window/LegacyWindowModel";
import { createOfficeModel } from "./officeWiring";

const WORKSPACE = "/home/ada/.tavo/workspace";

function setup(space = "personal", zone = "office") {
  let selected: string | null = null;
  const sessions = [{ id: "s-main", cwd: WORKSPACE, spaceId: "personal", source: "" }];
  const window = {
    getSnapshot: () => ({ zone: selected ? "chat" : zone, locale: "en", sessions, activeSessionId: selected }),
    setZone: vi.fn(() => true),
    activeSpaceId: () => space,
  } as unknown as LegacyWindowModel;
  const conversations = { startConversation: vi.fn(async () => "s-new"), stageDraft: vi.fn(), setError: vi.fn() };
  const agentConversations = {
    openAgentConversation: vi.fn(async () => {
      selected = "s-main";
      return selected;
    }),
  };
  const dock = { openAndActivate: vi.fn() };
  const office = createOfficeModel(window, { conversations, agentConversations } as unknown as ConversationModels, (key) => `{${key}}`, "/home/ada/", dock as unknown as DockModel);
  return { office, window, conversations, agentConversations, dock };
}

describe("the office in the window", () => {
  it("starts a presentation in the personal workspace with the prompt staged in the composer", async () => {
    const { office, window, conversations } = setup();
    await office.createPresentation("visual");
    expect(window.setZone).toHaveBeenCalledWith("chat");
    expect(conversations.startConversation).toHaveBeenCalledWith("/home/ada/.tavo/workspace", null);
    expect(conversations.stageDraft).toHaveBeenCalledWith("s-new", "{presentationWorkbenchPrompt}\n\n{presentationTemplateVisualInstruction}");
  });

  it("stages nothing once another Space is active", async () => {
    const { office, conversations } = setup("org-northwind", "chat");
    await office.createPresentation();
    expect(conversations.stageDraft).not.toHaveBeenCalled();
  });

  it("opens the main agent's conversation in the personal workspace as the workbench target when none is shown", async () => {
    const { office, agentConversations } = setup();
    expect(await office.workbenchTarget()).toEqual({ place: "chat", sessionId: "s-main", cwd: WORKSPACE });
    expect(agentConversations.openAgentConversation).toHaveBeenCalledWith("main", WORKSPACE);
  });
});
