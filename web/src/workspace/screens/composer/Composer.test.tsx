// @vitest-environment happy-dom
import { act } from "react";
import { afterEach, beforeAll, beforeEach, describe, expect, it } from "vitest";
import { loadCatalogues } from "../../../i18n/catalogues";
import { installNativeMock, type NativeMock } from "../../../testing/nativeMock";
import { renderDom, settle, textOf, type Rendered } from "../../../testing/renderDom";
import { AG } from "../../testing/runRecords";
import { AG_2, agent } from "../../testing/workspaceRecords";
import { FakeConversationModel } from "../../testing/fakeConversationModel";
import { Composer } from "./Composer";
import { ScheduleCardView } from "./ScheduleCardView";
import { scheduleCardsOf } from "./scheduleCards";

const SCOPE = "scope-1";
let rendered: Rendered | null = null;
let mock: NativeMock;
let notices: string[] = [];
let inspectorOpened = 0;

beforeAll(() => loadCatalogues("en", ["ws"]));
beforeEach(() => {
  mock = installNativeMock();
  notices = [];
  inspectorOpened = 0;
});
afterEach(async () => {
  await rendered?.unmount();
  rendered = null;
  mock.remove();
});

async function show(model: FakeConversationModel, disconnected = false) {
  rendered = await renderDom(
    <>
      <ScheduleCardView model={model} scope={SCOPE} agentId={model.view.agentId} colleagueName="Mira" colleagueSelected={model.view.agentId === AG_2} />
      <Composer model={model} disconnected={disconnected} scope={SCOPE} showNotice={(text) => notices.push(text)} openInspector={() => (inspectorOpened += 1)} />
    </>,
  );
  return rendered.container;
}

const area = () => rendered!.container.querySelector("textarea") as HTMLTextAreaElement;
const button = (text: string) => [...rendered!.container.querySelectorAll("button")].find((b) => b.textContent === text) as HTMLButtonElement;
const press = (init: KeyboardEventInit) => act(() => void area().dispatchEvent(new KeyboardEvent("keydown", { key: "Enter", bubbles: true, cancelable: true, ...init })));

describe("Composer", () => {
  it("sends on Enter, breaks the line on Shift+Enter, and keeps a blank draft from sending", async () => {
    const model = new FakeConversationModel();
    model.set({ draft: "   " });
    await show(model);
    expect(button("Send message").disabled).toBe(true);
    press({});
    expect(model.callsOf("send")).toHaveLength(0);
    model.set({ draft: "hello" });
    await settle();
    expect(button("Send message").disabled).toBe(false);
    expect(textOf(rendered!.container.querySelector(".composer-hint"))).toBe("Enter to send · Shift + Enter for a new line");
    press({ shiftKey: true });
    expect(model.callsOf("send")).toHaveLength(0);
    press({});
    expect(model.callsOf("send")).toEqual([["send", false]]);
    expect(area().placeholder).toBe("Message Tavo…");
  });

  it.each([
    ["Ctrl+Enter", { ctrlKey: true }],
    ["Alt+Enter", { altKey: true }],
    ["Meta+Enter", { metaKey: true }],
    ["a held Enter", { repeat: true }],
    ["Enter while an input method composes", { isComposing: true }],
    ["the input method's key code", { keyCode: 229 }],
  ])("never sends on %s", async (_name, init) => {
    const model = new FakeConversationModel();
    model.set({ draft: "hello" });
    await show(model);
    press(init);
    expect(model.callsOf("send")).toHaveLength(0);
  });

  it("offers Stop while running and the check while an outcome is open", async () => {
    const model = new FakeConversationModel();
    model.setConversation({ state: "running", runId: "r" });
    await show(model);
    act(() => button("Stop").click());
    expect(model.callsOf("cancel")).toHaveLength(1);
    model.setConversation({ state: "idle" });
    model.set({ pendingUnknown: true });
    await settle();
    act(() => button("Check the previous request").click());
    expect(model.callsOf("verifyPending")).toHaveLength(1);
  });

  it("turns a colleague's recurring instruction into a schedule card, and Cancel gives back what was typed", async () => {
    const model = new FakeConversationModel({}, AG_2);
    const typed = "每天下午3点整理日报 ";
    model.set({ draft: typed });
    await show(model);
    press({});
    await settle();
    expect(model.callsOf("send")).toHaveLength(0);
    expect(model.view.draft).toBe("");
    expect(inspectorOpened).toBe(1);
    const inputs = [...rendered!.container.querySelectorAll(".schedule-card input")] as HTMLInputElement[];
    expect(inputs.map((input) => input.value).slice(0, 2)).toEqual(["每天下午3点整理日报", "0 15 * * *"]);
    act(() => button("Cancel").click());
    expect(model.view.draft).toBe(typed);
    expect(rendered!.container.querySelector(".schedule-card")).toBeNull();
  });

  it("sends the same instruction to the main agent as a message", async () => {
    const model = new FakeConversationModel({}, AG);
    model.set({ draft: "每天下午3点整理日报" });
    await show(model);
    press({});
    expect(model.callsOf("send")).toHaveLength(1);
  });

  it("creates the schedule once, and counts a save lost on the wire that the Core carried out", async () => {
    const model = new FakeConversationModel({}, AG_2);
    let lists = 0;
    model.requestAnswer = async (method, params) => {
      if (method === "workspace.features.list") {
        lists += 1;
        const saved = lists > 1 ? [{ id: scheduleCardsOf(model).getSnapshot().card?.id ?? "", agentId: AG_2, schedule: { kind: "cron", expr: "30 9 * * 1-5" } }] : [];
        return { revision: 7, schedules: saved };
      }
      if (method === "workspace.schedule.save") {
        expect(params).toMatchObject({ expectedRevision: 7, approved: true, input: { agentId: AG_2, enabled: true, schedule: { kind: "cron", expr: "30 9 * * 1-5" } } });
        throw new Error("socket closed");
      }
      return null;
    };
    model.set({ draft: "weekdays 9:30 check the build" });
    await show(model);
    press({});
    await settle();
    act(() => button("Create schedule").click());
    await settle();
    expect(model.calls.filter((call) => call[1] === "workspace.schedule.save")).toHaveLength(1);
    expect(textOf(rendered!.container.querySelector(".schedule-notice"))).toBe(
      "Created for this colleague: weekdays 9:30 check the build. Manage it on the right.",
    );
  });

  it("attaches a file reference on its own line, and says why a file cannot be used", async () => {
    const model = new FakeConversationModel();
    model.set({ draft: "look  " });
    model.media = { state: "ready", media: {} as never };
    mock.script("plugin:dialog|open", [{ answer: "/work/a.png" }, { answer: "/tmp/b.png" }]);
    await show(model);
    act(() => button("+").click());
    await settle();
    expect(model.view.draft).toBe("look\n/work/a.png\n");
    expect(mock.calls[0]!.args).toMatchObject({ options: { multiple: false, directory: false, filters: [{ name: "Attach a file reference" }] } });
    model.media = { state: "failed", reason: "symlink" };
    act(() => button("+").click());
    await settle();
    expect(notices).toEqual(["Linked files cannot be previewed directly. Select the original file."]);
    expect(model.view.draft).toBe("look\n/work/a.png\n");
  });

  it("mentions a colleague from the menu", async () => {
    const model = new FakeConversationModel();
    model.set({ draft: "ask" });
    await show(model);
    act(() => button("@").click());
    const entries = [...rendered!.container.querySelectorAll("[role=menuitem]")] as HTMLButtonElement[];
    expect(entries.map((entry) => textOf(entry))).toEqual(["Mira", "Jun"]);
    expect(document.activeElement).toBe(entries[0]);
    act(() => entries[1]!.click());
    expect(model.view.draft).toBe("ask@Jun ");
    expect(document.activeElement).toBe(area());
  });

  it("keeps a deleted colleague's conversation read-only: no text box, no buttons, and why", async () => {
    const model = new FakeConversationModel({ agents: [agent(AG, "Tavo", "main"), { ...agent(AG_2, "Mira"), state: "archived" }] }, AG_2);
    model.set({ draft: "left over" });
    await show(model);
    expect(rendered!.container.querySelector("textarea")).toBeNull();
    expect(rendered!.container.querySelectorAll(".composer button")).toHaveLength(0);
    expect(textOf(rendered!.container)).toContain("Mira was deleted. Its conversation is kept read-only; restore Mira in Settings › Colleagues › Deleted to continue.");
  });
});
