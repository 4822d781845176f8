// What a group's conversation exports: its messages from the first, each with
// its speaker's name.

import type { ChannelConversation } from "../../model/channels/channelRecords";
import type { ExportSource } from "./useConversationExport";

export function channelExportSource(conversation: ChannelConversation, you: string, unknownAuthor: string): ExportSource {
  const messages = conversation.messages.map((entry) => entry.message);
  const authors = conversation.messages.map((entry) => {
    if (entry.message.role === "user" && entry.displayName === "You") return you;
    return entry.displayName || unknownAuthor;
  });
  return { title: conversation.channel.name || "Tavo", messages, start: 0, authors };
}
