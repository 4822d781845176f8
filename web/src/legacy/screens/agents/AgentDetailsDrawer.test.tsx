// @vitest-environment happy-dom
import { act } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { renderDom, type Rendered } from "../../../testing/renderDom";
import type { AgentEntry } from "../../model/agents/agentRecords";
import AgentDetailsDrawer from "./AgentDetailsDrawer";

let rendered: Rendered | null = null;
afterEach(async () => {
  await rendered?.unmount();
  rendered = null;
  document.body.replaceChildren();
});

const mira: AgentEntry = {
  ref: "global:mira",
  name: "mira",
  home: "/home/me/work",
  allowedActions: ["edit_profile"],
  identity: { displayName: "  ", title: "Product Designer", bio: "Turns rough ideas into screens.", traits: ["calm", "precise"] },
};

async function open(agent: AgentEntry, historyCount: number, locale: "en" | "zh" = "en") {
  const handlers = { onClose: vi.fn(), onHistory: vi.fn(), onManage: vi.fn() };
  rendered = await renderDom(
    <>
      <main className="page-beside" />
      <AgentDetailsDrawer agent={agent} locale={locale} historyCount={historyCount} {...handlers} />
    </>,
  );
  return handlers;
}

const texts = () => [...document.querySelectorAll(".agent-drawer h2, .agent-drawer-row strong, .agent-drawer-row small")].map((element) => element.textContent);
const key = (init: KeyboardEventInit) => act(async () => void document.activeElement!.dispatchEvent(new KeyboardEvent("keydown", { bubbles: true, cancelable: true, ...init })));

describe("AgentDetailsDrawer", () => {
  it.each([
    ["en", 3, ["mira", "Chat history", "3 conversations; original records are kept", "Workspace", "/home/me/work", "Edit profile and preferences", "Name, personality, and execution preferences"]],
    ["zh", 0, ["mira", "聊天历史", "0 段对话记录，原始记录保留", "工作目录", "/home/me/work", "编辑名片与偏好", "昵称、个性与执行偏好"]],
  ] as const)("in %s with %i conversations", async (locale, count, expected) => {
    await open(mira, count, locale);
    expect(texts()).toEqual(expected);
    const history = document.querySelector<HTMLButtonElement>("button.agent-drawer-row")!;
    expect(history.disabled).toBe(count === 0);
  });

  it("an agent that may not edit its profile offers the management policy", async () => {
    await open({ ...mira, allowedActions: [] }, 1);
    expect(texts()).toContain("View management policy");
  });

  it("Escape while composing stays, Tab wraps, and closing gives the page and the focus back", async () => {
    const opener = document.createElement("button");
    document.body.append(opener);
    opener.focus();
    const { onClose } = await open(mira, 2);
    const beside = document.querySelector<HTMLElement>(".page-beside")!;
    expect(beside.inert).toBe(true);
    const buttons = [...document.querySelectorAll<HTMLButtonElement>(".agent-drawer button")];
    expect(document.activeElement).toBe(buttons[0]);
    await key({ key: "Tab", shiftKey: true });
    expect(document.activeElement).toBe(buttons.at(-1));
    await key({ key: "Tab" });
    expect(document.activeElement).toBe(buttons[0]);
    await key({ key: "Escape", isComposing: true });
    expect(onClose).not.toHaveBeenCalled();
    await key({ key: "Escape" });
    expect(onClose).toHaveBeenCalledTimes(1);
    await rendered!.unmount();
    rendered = null;
    expect(beside.inert).toBe(false);
    expect(document.activeElement).toBe(opener);
  });
});
