// @vitest-environment happy-dom
import { act } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { renderDom, settle, type Rendered } from "../../../testing/renderDom";
import { OWNER, TEAM, fakeClient } from "../../model/team/fakeTeamClient";
import AgentCollaborationSurface, { type AgentsDockItem } from "./AgentCollaborationSurface";

const ITEM: AgentsDockItem = {
  type: "workbench-tool",
  tool: "agents",
  id: "agents-1",
  title: "Agent collaboration",
  surfaceKind: "agents",
  owner: { place: "chat", sessionId: OWNER, cwd: "/home/ada/o'neil" },
  mode: "docked",
};
const AGENTS = [
  { ref: "main", name: "Tavo" },
  { ref: "global:mira", name: "Mira", home: "/home/ada/o'neil", identity: { displayName: "Mira Lane" } },
];
const TASKS = [
  ...TEAM.agents,
  { id: "t2", name: "billing", path: "/root/billing", runtime: "claude", status: "queued", providerSessionId: "it's" },
  { id: "t3", name: "notes", path: "/root/notes", runtime: "pi", status: "completed" },
];

let rendered: Rendered | null = null;
afterEach(async () => {
  await rendered?.unmount();
  rendered = null;
});

async function mount(fake = fakeClient(), agents = TASKS, onOpenRuntimeSession = vi.fn()) {
  fake.setTeam({ ...TEAM, agents });
  rendered = await renderDom(<AgentCollaborationSurface item={ITEM} client={fake.client} agents={AGENTS} locale="en" onOpenRuntimeSession={onOpenRuntimeSession} />);
  await settle();
  return { ...fake, root: rendered.container, onOpenRuntimeSession };
}

const button = (root: HTMLElement, text: string, within = "") =>
  [...root.querySelectorAll<HTMLButtonElement>(`${within} button`)].find((each) => each.textContent?.trim() === text)!;
const click = async (element: HTMLElement) => {
  await act(async () => element.click());
  await settle();
};
const type = async (element: HTMLInputElement | HTMLTextAreaElement, text: string) => {
  const setter = Object.getOwnPropertyDescriptor(Object.getPrototypeOf(element), "value")!.set!;
  await act(async () => {
    setter.call(element, text);
    element.dispatchEvent(new Event("input", { bubbles: true }));
  });
};

describe("the agent collaboration tool", () => {
  it("shows only the update notice and asks nothing without the team methods", async () => {
    const fake = fakeClient(["session.agents.list"]);
    const { root, client } = await mount(fake);
    expect(root.textContent).toBe("Update Tavo CLI to use Agent rooms in Desktop.");
    expect(client.listSessionAgentTeam).not.toHaveBeenCalled();
    expect(client.onServerEvent).not.toHaveBeenCalled();
  });

  it("starts a member with its first assignment under a free id and the chosen access", async () => {
    const { root, client } = await mount();
    await click(button(root, "+ Add Agent"));
    const identity = root.querySelector<HTMLSelectElement>("select[name=identity]")!;
    expect([...identity.options].map((option) => option.textContent)).toEqual(["Tavo", "Mira Lane"]);
    await click(root.querySelectorAll<HTMLInputElement>("input[name=workspace]")[1]!);
    await type(root.querySelector("textarea[name=assignment]")!, "Check the release notes");
    await click(button(root, "Start Agent"));
    expect(client.spawnSessionAgent).toHaveBeenCalledWith({ sessionId: OWNER, taskName: "agent_member_2", message: "Check the release notes", workspace: "isolated-write" });
    expect(root.querySelector(".team-direct")!.getAttribute("aria-label")).toBe("agent_member_2");
  });

  it("opens a room for chosen members and posts to it, then messages and stops one member", async () => {
    const { root, client } = await mount();
    await click(button(root, "+ New room"));
    await type(root.querySelector("input[name=roomName]")!, "Design Review!");
    await click(root.querySelector<HTMLInputElement>(".team-form input[type=checkbox]")!);
    await click(button(root, "Create room"));
    expect(client.createAgentRoom).toHaveBeenCalledWith({ sessionId: OWNER, name: "design_review", members: ["a1"] });
    await click(root.querySelector<HTMLButtonElement>("[data-room=r-open]")!);
    await type(root.querySelector("textarea[name=roomMessage]")!, "Ship it?");
    await click(button(root, "Send", ".team-room"));
    expect(client.postAgentRoom).toHaveBeenCalledWith({ sessionId: OWNER, room: "r-open", message: "Ship it?", wake: true });
    expect(root.querySelector(".team-messages")!.textContent).toContain("You");

    await type(root.querySelector("input[name=directMessage]")!, "Shorter, please");
    await click(button(root, "Send", ".team-direct"));
    expect(client.messageSessionAgent).toHaveBeenCalledWith({ sessionId: OWNER, target: "a1", message: "Shorter, please", wake: true });
    await click(button(root, "Stop", ".team-direct"));
    expect(client.interruptSessionAgent).toHaveBeenCalledWith(OWNER, "a1");
  });

  it("labels code tasks by their runtime, continues the live terminal and copies a quoted recovery command", async () => {
    const writeText = vi.fn(async () => {});
    Object.defineProperty(navigator, "clipboard", { value: { writeText }, configurable: true });
    const live = TASKS.map((agent) => (agent.id === "t1" ? { ...agent, runtimeSessionId: "term-7" } : agent));
    const { root, onOpenRuntimeSession } = await mount(fakeClient(), live);
    const tasks = [...root.querySelectorAll(".team-task")];
    expect(tasks.map((task) => task.querySelector(".team-muted")!.textContent)).toEqual(["Codex engine · working", "Claude Code engine · queued", "pi · completed"]);
    await click(button(root, "Continue live terminal"));
    expect(onOpenRuntimeSession).toHaveBeenCalledWith("term-7", "codex");
    await click(button(root, "Copy CLI recovery command", "[data-task=t1]"));
    expect(writeText).toHaveBeenLastCalledWith(`cd '/home/ada/o'"'"'neil' && codex resume --all`);
    await click(button(root, "Copy CLI recovery command", "[data-task=t2]"));
    expect(writeText).toHaveBeenLastCalledWith(`tavo coding resume 'it'"'"'s'`);
    expect(button(root, "Recovery command copied", "[data-task=t2]")).toBeDefined();
    expect(root.querySelector("[data-task=t3]")!.textContent).not.toContain("Copy CLI recovery command");
  });
});
