// Speaker groups drawn with the conversation transcript, so a group thread
// reads like a conversation with one colleague.

import type { MediaSource } from "../../../ui/media/mediaTypes";
import { readHistoryEntry, type HistoryEntry } from "../../core/conversation";
import type { AgentRecord } from "../../core/workspaceView";
import { ColleagueAvatar } from "../shared/ColleagueAvatar";
import { Transcript } from "../transcript/Transcript";
import type { TranscriptRenderProps } from "./renderers";

export function transcriptRenderer(media: MediaSource) {
  return function ChannelTranscript({ history, colleague }: TranscriptRenderProps) {
    const entries = history.map(readHistoryEntry).filter((entry): entry is HistoryEntry => entry !== null);
    // A colleague record of the group has the fields the transcript reads.
    const agent = colleague as unknown as AgentRecord | null;
    return (
      <Transcript
        history={entries}
        agent={agent}
        avatar={agent ? <ColleagueAvatar agent={agent} /> : undefined}
        media={media}
        detailed={false}
      />
    );
  };
}
