import { describe, expect, it } from "vitest";
import { HistoryRewrites } from "./historyRewrites";
import { TalkModel } from "./TalkModel";
import { fakeTalkClient } from "./testing/fakeTalkClient";

const S = "s-1";

function setup() {
  const model = new TalkModel();
  const { fake, client } = fakeTalkClient();
  model.client = client;
  const rewrites = new HistoryRewrites(model);
  rewrites.t = (key) => `<${key}>`;
  return { model, fake, rewrites, items: () => model.transcriptOf(S) };
}

describe("history rewrites", () => {
  it("compact replaces the transcript, hides injected context, and sets the meter", async () => {
    const { model, fake, rewrites, items } = setup();
    fake.compactSession.mockResolvedValue({
      history: [
        { role: "user", text: "[TAVO_DESKTOP_ACTIVE_WORK_OBJECT\nkind=deck\n]\n\nFix slide 2" },
        { role: "assistant", text: "Summary" },
      ],
      ctx: { pct: 12, lastInput: 100, window: 1000 },
    });
    await rewrites.compactConversation(S);
    expect(items()).toEqual([
      { kind: "user", text: "Fix slide 2" },
      { kind: "text", text: "Summary" },
      { kind: "notice", text: "<compacted>" },
    ]);
    expect(model.state.contextMeters.get(S)?.pct).toBe(12);
    expect(model.state.busy.has(S)).toBe(false);
  });

  it("compact failures become a notice, and a busy conversation is not compacted", async () => {
    const { model, fake, rewrites, items } = setup();
    fake.compactSession.mockRejectedValue(new Error("nope"));
    await rewrites.compactConversation(S);
    expect(items()).toEqual([{ kind: "notice", text: "compact: nope" }]);
    model.setBusy(S, true);
    await rewrites.compactConversation(S);
    expect(fake.compactSession).toHaveBeenCalledTimes(1);
  });

  it("rewind counts the accepted user items from the chosen one to the end", async () => {
    const { model, fake, rewrites, items } = setup();
    model.setTranscript(S, [
      { kind: "user", text: "one" },
      { kind: "text", text: "a" },
      { kind: "user", text: "two" },
      { kind: "text", text: "b" },
      { kind: "user", text: "three", pendingId: "p" },
    ]);
    fake.rewindSession.mockResolvedValue({ history: [{ role: "user", text: "one" }] });
    await rewrites.rewindConversation(S, 2);
    expect(fake.rewindSession).toHaveBeenCalledWith(S, 1);
    expect(items()).toEqual([{ kind: "user", text: "one" }]);
  });
});
