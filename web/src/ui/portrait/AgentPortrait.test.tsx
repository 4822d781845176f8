// @vitest-environment jsdom
import { act } from "react";
import { afterEach, describe, expect, it } from "vitest";
import { renderDom, type Rendered } from "../../testing/renderDom";
import { AgentPortrait } from "./AgentPortrait";

let rendered: Rendered | null = null;
afterEach(async () => {
  await rendered?.unmount();
  rendered = null;
});

const PNG = "data:image/png;base64,iVBORw0KGgo=";

describe("AgentPortrait", () => {
  it("draws initials on the agent's palette with the identity's accent, hidden from assistive technology", async () => {
    rendered = await renderDom(<AgentPortrait agentRef="ag_1" name="mira chen" identity={{ displayName: "", accent: "#123456", emoji: "✦" }} />);
    const portrait = rendered.container.querySelector<HTMLElement>(".agent-portrait")!;
    expect(portrait.getAttribute("aria-hidden")).toBe("true");
    expect(portrait.textContent).toContain("MC");
    expect(portrait.querySelector(".agent-portrait-emoji")?.textContent).toBe("✦");
    expect(portrait.style.getPropertyValue("--agent-accent")).toBe("#123456");
    expect(portrait.style.getPropertyValue("--agent-paper")).toMatch(/^#[0-9a-f]{6}$/);
  });

  it("falls back from a failed image to the mark for the main agent and to initials for others", async () => {
    rendered = await renderDom(
      <>
        <AgentPortrait agentRef="main" name="Tavo" identity={{ avatar: PNG }} />
        <AgentPortrait agentRef="ag_2" name="Jun" identity={{ avatar: PNG }} />
      </>,
    );
    const [root, colleague] = rendered.container.querySelectorAll<HTMLElement>(".agent-portrait");
    for (const image of rendered.container.querySelectorAll("img.agent-portrait-image")) {
      expect(image.getAttribute("draggable")).toBe("false");
      await act(async () => image.dispatchEvent(new Event("error")));
    }
    expect(root!.dataset.brand).toBe("true");
    expect(root!.querySelector(".agent-portrait-mark")).not.toBeNull();
    expect(colleague!.dataset.brand).toBeUndefined();
    expect(colleague!.textContent).toContain("JU");
  });
});
