import { describe, expect, it, vi } from "vitest";
import type { ConversationModels } from "../conversations/conversationWiring";
import type { LegacyWindowModel } from "../window/LegacyWindowModel";
import { createOfficeModel } from "./officeWiring";

function setup(space = "personal", zone = "office") {
  const window = {
    getSnapshot: () => ({ zone, locale: "en", sessions: [], activeSessionId: null }),
    setZone: vi.fn(() => true),
    activeSpaceId: () => space,
  } as unknown as LegacyWindowModel;
  const conversations = { startConversation: vi.fn(async () => "s-new"), stageDraft: vi.fn(), setError: vi.fn() };
  const office = createOfficeModel(window, { conversations } as unknown as ConversationModels, (key) => `{${key}}`, "/home/ada/");
  return { office, window, conversations };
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
});
