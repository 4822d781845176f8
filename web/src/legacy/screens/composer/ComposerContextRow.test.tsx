// @vitest-environment happy-dom
import { act } from "react";
import { afterEach, describe, expect, it } from "vitest";
import { renderDom, settle, type Rendered } from "../../../testing/renderDom";
import { ATTACHMENTS_FEATURE, makeAttachment } from "../../model/composer/attachments";
import { AttachmentSources } from "../../model/composer/attachmentSources";
import { ComposerDropTarget } from "../../model/composer/composerDrops";
import { ComposerDrafts } from "../../model/composer/drafts";
import { ComposerContextRow } from "./ComposerContextRow";

let rendered: Rendered | null = null;
afterEach(async () => {
  await rendered?.unmount();
  rendered = null;
});

const click = (element: Element | null | undefined) => act(async () => void (element as HTMLElement).click());
const byText = (text: string) => [...document.querySelectorAll("button")].find((button) => button.textContent?.includes(text));
const chipNames = () => [...document.querySelectorAll(".attachment-chip-name")].map((chip) => chip.textContent);

describe("the composer's context row", () => {
  it("adds chosen files to the conversation that was open, shows and removes their chips", async () => {
    const drafts = new ComposerDrafts();
    drafts.addAttachments("s1", [makeAttachment("/w/plan.md", "file", "p")]);
    const sources = new AttachmentSources({
      commands: {
        classify: async (paths) => paths.map((path) => ({ path, kind: "file" as const, byteSize: 3 })),
        writeTempImage: async () => "/tmp/x.png",
        choose: async () => ["/w/PHOTO.JPG"],
      },
      locale: () => "en",
      features: () => new Set([ATTACHMENTS_FEATURE]),
      capabilities: () => null,
      setError: () => {},
    });
    const drops = new ComposerDropTarget({ selected: () => "s1", writable: () => true, classify: async () => [], add: () => {} });
    rendered = await renderDom(<ComposerContextRow sessionId="s1" locale="en" writable drafts={drafts} attachments={{ sources, drops }} onSwitchWorkspace={() => {}} />);
    expect(chipNames()).toEqual(["plan.md"]);
    await click(byText("Add context"));
    await click(byText("Choose files"));
    await settle();
    expect(chipNames()).toEqual(["plan.md", "PHOTO.JPG"]);
    expect(document.querySelector(".attachment-chip:last-child")?.getAttribute("data-kind")).toBe("image");
    await click(document.querySelector('[aria-label="Remove plan.md"]'));
    expect(chipNames()).toEqual(["PHOTO.JPG"]);
  });

  it("offers nothing to add to a conversation that cannot be written to", async () => {
    const drafts = new ComposerDrafts();
    const sources = new AttachmentSources({
      commands: { classify: async () => [], writeTempImage: async () => "", choose: async () => null },
      locale: () => "zh",
      features: () => new Set(),
      capabilities: () => null,
      setError: () => {},
    });
    const drops = new ComposerDropTarget({ selected: () => "s1", writable: () => false, classify: async () => [], add: () => {} });
    rendered = await renderDom(<ComposerContextRow sessionId="s1" locale="zh" writable={false} drafts={drafts} attachments={{ sources, drops }} onSwitchWorkspace={() => {}} />);
    expect((byText("添加上下文") as HTMLButtonElement).disabled).toBe(true);
  });
});
