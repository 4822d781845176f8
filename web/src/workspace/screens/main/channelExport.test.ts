import { describe, expect, it } from "vitest";
import type { ChannelConversation } from "../../model/channels/channelRecords";
import { channelExportSource } from "./channelExport";
import { buildConversationExport } from "./conversationExport";

const conversation = {
  channel: { id: "c", name: "Launch", memberIds: [] },
  messages: [
    { id: "1", turnId: "t", agentId: null, displayName: "You", message: { role: "user", content: "Status?" } },
    { id: "2", turnId: "t", agentId: "ag_1", displayName: "Mira", message: { role: "assistant", text: "On track." } },
    { id: "3", turnId: "t", agentId: "ag_2", displayName: "", message: { role: "assistant", text: "Same here." } },
  ],
} as unknown as ChannelConversation;

describe("group export", () => {
  it("names each speaker, the user in the interface language", () => {
    const source = channelExportSource(conversation, "你", "Unknown colleague");
    expect(buildConversationExport({ ...source, you: "你" })).toBe(
      "# Launch\n\n### 你\n\nStatus?\n\n---\n\n### Mira\n\nOn track.\n\n---\n\n### Unknown colleague\n\nSame here.\n",
    );
  });
});
