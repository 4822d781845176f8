// @vitest-environment happy-dom
import { act } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { renderDom, textOf, type Rendered } from "../../../testing/renderDom";
import type { EngineClient } from "../../engine";
import { CollaborationLauncher, CollaborationOverlay } from "./CollaborationOverlay";

let rendered: Rendered | null = null;
afterEach(async () => {
  await rendered?.unmount();
  rendered = null;
});

const engine = (features: readonly string[]) => ({ supportsFeature: (name: string) => features.includes(name) }) as unknown as EngineClient;

describe("the collaboration slot", () => {
  it.each([
    [["workspace.collaboration.v1"], "zh", "開啟協作 Workspace →"],
    [[], "en", ""],
  ] as const)("with the features %j the launcher reads %j", async (features, locale, expected) => {
    rendered = await renderDom(<CollaborationLauncher client={engine(features)} locale={locale} onOpen={() => {}} />);
    expect(textOf(rendered.container)).toBe(expected);
  });

  it("hides the content while the engine is disconnected and goes back", async () => {
    const onClose = vi.fn();
    rendered = await renderDom(<CollaborationOverlay client={null} locale="en" onClose={onClose} onSignIn={() => {}} />);
    expect(textOf(rendered.container)).toBe("Core disconnected. Collaboration content is hidden.Back");
    await act(async () => rendered!.container.querySelector("button")!.click());
    expect(onClose).toHaveBeenCalledOnce();
  });
});
