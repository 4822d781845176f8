// @vitest-environment happy-dom
import { act } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { loadLegacyDictionary } from "../../../i18n";
import { renderDom, settle, type Rendered } from "../../../testing/renderDom";
import { createTalkModels } from "../../model/turns/talkModels";
import { ComposerDrafts } from "../../model/composer/drafts";
import { makeAttachment } from "../../model/composer/attachments";
import { Composer, type SendGate } from "./Composer";

let rendered: Rendered | null = null;
beforeEach(async () => {
  await loadLegacyDictionary("en");
});
afterEach(async () => {
  await rendered?.unmount();
  rendered = null;
});

async function composer(sendComposer: (sessionId: string, draft: string) => Promise<boolean>, gate?: SendGate) {
  const models = createTalkModels();
  models.actions.sendComposer = vi.fn(sendComposer);
  const drafts = new ComposerDrafts();
  rendered = await renderDom(<Composer models={models} drafts={drafts} sessionId="s-1" busy={false} readOnly={false} gate={gate} />);
  const box = rendered.container.querySelector("textarea")!;
  const type = async (value: string) =>
    act(async () => {
      const setter = Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, "value")!.set!;
      setter.call(box, value);
      box.dispatchEvent(new Event("input", { bubbles: true }));
    });
  const press = async (init: KeyboardEventInit) => act(async () => void box.dispatchEvent(new KeyboardEvent("keydown", { key: "Enter", bubbles: true, cancelable: true, ...init })));
  return { models, drafts, box, type, press };
}

describe("Composer", () => {
  it.each([
    ["Shift+Enter", { shiftKey: true }],
    ["Enter while an input method composes", { isComposing: true }],
    ["Enter with key code 229", { keyCode: 229 }],
  ])("%s does not send", async (_name, init) => {
    const { models, type, press } = await composer(async () => false);
    await type("hello");
    await press(init);
    expect(models.actions.sendComposer).not.toHaveBeenCalled();
  });

  it("Enter sends the trimmed draft, clears the box, and puts the text back before what was typed since when nothing was sent", async () => {
    let fail: (restore: boolean) => void = () => {};
    const { models, drafts, box, type, press } = await composer(() => new Promise((resolve) => (fail = resolve)));
    await type("  first  ");
    await press({});
    expect(models.actions.sendComposer).toHaveBeenCalledWith("s-1", "first", [], {});
    expect(box.value).toBe("");
    await type("second");
    await act(async () => fail(true));
    await settle();
    expect(box.value).toBe("first\nsecond");
    expect(drafts.draft("s-1").text).toBe("first\nsecond");
  });

  it.each([
    { verdict: { kind: "send" }, sent: true, kept: false },
    { verdict: { kind: "taken" }, sent: false, kept: false },
    { verdict: { kind: "held" }, sent: false, kept: true },
  ] as const)("a gate answering $verdict.kind: sent $sent, draft kept $kept", async ({ verdict, sent, kept }) => {
    const { models, drafts, press } = await composer(async () => false, async () => verdict);
    const notes = makeAttachment("/w/notes.md", "file", "a1");
    await act(async () => {
      drafts.setText("s-1", "see notes");
      drafts.addAttachments("s-1", [notes]);
    });
    await press({});
    await settle();
    expect(vi.mocked(models.actions.sendComposer).mock.calls).toEqual(sent ? [["s-1", "see notes", [{ ...notes }], {}]] : []);
    expect(drafts.draft("s-1")).toEqual(kept ? { text: "see notes", attachments: [notes] } : { text: "", attachments: [] });
  });
});
