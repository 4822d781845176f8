import { describe, expect, it } from "vitest";
import { ATTACHMENTS_FEATURE, makeAttachment, type DraftAttachment } from "./attachments";
import { ComposerDrafts } from "./drafts";
import { WorkStarts, type WorkSendOutcome } from "./workStart";

const image = makeAttachment("/x/a.png", "file", "i", "image/png", 10);
const notes = makeAttachment("/x/notes.md", "file", "n");

function starter(options: { assistant?: string | null; outcome?: WorkSendOutcome | Error; imageMode?: string | null; features?: string[] } = {}) {
  const drafts = new ComposerDrafts();
  drafts.setText("assistant-1", "typed meanwhile");
  const sent: Array<[string, string, readonly DraftAttachment[]]> = [];
  const errors: string[] = [];
  const starts = new WorkStarts({
    locale: () => "en",
    features: () => new Set(options.features ?? [ATTACHMENTS_FEATURE]),
    openAssistant: async () => (options.assistant === undefined ? "assistant-1" : options.assistant),
    capabilities: async () => (options.imageMode === null ? null : { image: { mode: options.imageMode ?? "native" } }),
    send: async (sessionId, prompt, attachments) => {
      sent.push([sessionId, prompt, attachments]);
      if (options.outcome instanceof Error) throw options.outcome;
      return options.outcome ?? "started";
    },
    putBack: (sessionId, text, attachments) => drafts.putBack(sessionId, text, attachments),
    setError: (text) => text && errors.push(text),
    setStarting: () => {},
  });
  return { starts, drafts, sent, errors };
}

const request = { prompt: "Help me complete this job: sort", draftText: "sort", attachments: [notes, image] };

describe("starting work", () => {
  it("sends the prompt with its attachments to the assistant", async () => {
    const { starts, sent, drafts } = starter();
    expect(await starts.start(request)).toBe(true);
    expect(sent).toEqual([["assistant-1", request.prompt, [notes, image]]]);
    expect(drafts.draft("assistant-1").text).toBe("typed meanwhile");
  });

  it.each([
    { why: "no assistant", options: { assistant: null }, error: "The work assistant is not ready yet. Please try again.", back: false },
    { why: "an engine without attachments", options: { features: [] }, error: "Update Tavo Desktop before adding attachments.", back: true },
    { why: "a model that reads no images", options: { imageMode: "unsupported" }, error: "This route cannot read images. Configure a vision-first model or choose a model with native image input.", back: true },
    { why: "a failed send", options: { outcome: "failed" as const }, error: undefined, back: true },
    { why: "a send that throws", options: { outcome: new Error("socket closed") }, error: "socket closed", back: true },
  ])("with $why puts the request back: $back", async ({ options, error, back }) => {
    const { starts, drafts, errors } = starter(options);
    expect(await starts.start(request)).toBe(false);
    expect(errors[0]).toBe(error);
    const draft = drafts.draft("assistant-1");
    expect(draft.text).toBe(back ? "sort\ntyped meanwhile" : "typed meanwhile");
    expect(draft.attachments.length).toBe(back ? 2 : 0);
  });
});

describe("drafts", () => {
  it("moves a draft to a copied conversation and leaves nothing behind", () => {
    const drafts = new ComposerDrafts();
    drafts.setText("old", "unsent");
    drafts.addAttachments("old", [notes, notes]);
    drafts.move("old", "new");
    expect(drafts.draft("new")).toEqual({ text: "unsent", attachments: [notes] });
    expect(drafts.hasContent("old")).toBe(false);
  });
});
