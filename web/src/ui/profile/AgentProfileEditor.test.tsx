// @vitest-environment happy-dom
import { act } from "react";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { loadCatalogues } from "../../i18n/catalogues";
import { renderDom, type Rendered } from "../../testing/renderDom";
import { AgentProfileEditor, type AgentProfileEditorProps } from "./AgentProfileEditor";
import type { EditorAgent } from "./profileEditorRules";

let rendered: Rendered | null = null;
beforeAll(() => loadCatalogues("en", ["ws"]));
afterEach(async () => {
  await rendered?.unmount();
  rendered = null;
  document.body.replaceChildren();
});

const colleague: EditorAgent = {
  ref: "global:mira",
  name: "mira",
  owner: "personal",
  spaceId: "personal",
  revision: 2,
  allowedActions: ["edit_profile", "archive"],
  model: "gpt-5",
  reasoningEffort: "medium",
  identity: { displayName: "Mira", title: "Product Designer", traits: ["calm", "precise"] },
  runtime: { version: 1, runtimeId: "pi", revision: 1, spaceId: "personal", agentRef: "global:mira" },
};
const root: EditorAgent = { ref: "main", name: "Tavo", systemRole: "root_orchestrator", owner: "personal", revision: 1, allowedActions: ["edit_profile"] };

async function open(agent: EditorAgent, props: Partial<AgentProfileEditorProps> = {}) {
  const handlers = { onClose: vi.fn(), onSave: vi.fn(), onArchive: vi.fn(), onSaveRuntime: vi.fn() };
  rendered = await renderDom(
    <AgentProfileEditor
      agent={agent}
      modelEntries={[{ id: "gpt-5", effortLevels: ["low", "medium", "high"] }, { id: "fixed", effortLevels: [] }]}
      defaultModel="gpt-5"
      saving={false}
      error=""
      runtimeOptions={[{ id: "pi", available: true }, { id: "tavo", available: true }]}
      {...handlers}
      {...props}
    />,
  );
  return handlers;
}

const find = <T extends Element>(selector: string) => document.querySelector<T>(selector)!;
const button = (text: string) => [...document.querySelectorAll("button")].find((entry) => entry.textContent === text);
const click = (element: Element) => act(async () => void (element as HTMLElement).click());
async function change(selector: string, value: string) {
  const element = find<HTMLInputElement | HTMLSelectElement>(selector);
  await act(async () => {
    const prototype = element instanceof HTMLSelectElement ? HTMLSelectElement.prototype : HTMLInputElement.prototype;
    Object.getOwnPropertyDescriptor(prototype, "value")!.set!.call(element, value);
    element.dispatchEvent(new Event(element instanceof HTMLSelectElement ? "change" : "input", { bubbles: true }));
  });
}

describe("AgentProfileEditor", () => {
  it("saves the edited identity and the execution choice of a personal colleague", async () => {
    const { onSave } = await open(colleague);
    await change("[name=traits]", "calm， precise、 kind");
    await change("[name=character]", "Designer ");
    await change("[name=model]", "fixed");
    expect(find<HTMLSelectElement>("[name=effort]").disabled).toBe(true);
    await click(button("Save profile")!);
    expect(onSave).toHaveBeenCalledWith(
      { displayName: "Mira", title: "Product Designer", traits: ["calm", "precise", "kind"], accent: "#ff695f", character: "designer" },
      { model: "fixed", reasoningEffort: null },
    );
  });

  it("the main agent has no Dismiss Agent, locked model selects, and loads its default identity only as a draft", async () => {
    const { onSave } = await open(root);
    expect(button("Dismiss Agent")).toBeUndefined();
    expect([find<HTMLSelectElement>("[name=model]").disabled, find<HTMLSelectElement>("[name=effort]").disabled]).toEqual([true, true]);
    await click(button("Load default identity")!);
    expect(find<HTMLInputElement>("[name=title]").value).toBe("Root Orchestrator");
    expect(document.querySelector("[role=status]")?.textContent).toBe("Tavo's default identity is loaded as a draft. Save the profile to apply it.");
    expect(onSave).not.toHaveBeenCalled();
    await click(button("Save profile")!);
    expect(onSave.mock.calls[0]![1]).toBeUndefined();
    expect(onSave.mock.calls[0]![0]).toMatchObject({ displayName: "Tavo", character: "orchestrator", traits: ["direct", "resourceful", "evidence-led"] });
  });

  it("a colleague that may be archived offers Dismiss Agent; a three-digit accent keeps the picker at the default", async () => {
    const { onArchive } = await open(colleague);
    await change("[name=accent]", "#abc");
    expect(find<HTMLInputElement>("input[type=color]").value).toBe("#ff695f");
    await click(button("Dismiss Agent")!);
    expect(onArchive).toHaveBeenCalledTimes(1);
  });

  it("the engine choice is saved only for another available engine", async () => {
    const { onSaveRuntime } = await open(colleague);
    const save = button("Save engine choice")!;
    expect(save.disabled).toBe(true);
    await change("[name=runtime]", "tavo");
    expect(save.disabled).toBe(false);
    await click(save);
    expect(onSaveRuntime).toHaveBeenCalledWith("tavo");
  });

  it("shows the caller's error and keeps the input", async () => {
    await open(colleague, { error: "The agent changed since it was loaded" });
    expect(find("[role=alert]").textContent).toBe("The agent changed since it was loaded");
    expect(find<HTMLInputElement>("[name=name]").value).toBe("Mira");
  });
});
