// @vitest-environment happy-dom
import { act } from "react";
import { afterEach, beforeAll, describe, expect, it } from "vitest";
import { loadCatalogues } from "../../../i18n/catalogues";
import { createTranslator } from "../../../i18n/translator";
import { renderDom, settle, textOf, type Rendered } from "../../../testing/renderDom";
import type { ChannelModel } from "../../model/channels/ChannelModel";
import { useChannelView } from "../../model/channels/useChannelView";
import { failedLoad, opened, refusal, setup, silence } from "../../testing/channelHarness";
import { autonomy, catalog, CH, channelConversation, channelEntry, GEN, MEMBERS, queued, reply, replyMessage, userMessage, WS } from "../../testing/channelRecords";
import { flush } from "../../testing/fakeCoreClient";
import { AG_2, AG_3 } from "../../testing/workspaceRecords";
import { ChannelAutonomySection } from "./ChannelAutonomySection";
import { ChannelComposer } from "./ChannelComposer";
import { ChannelDialog } from "./ChannelDialog";
import { ChannelThreadView } from "./ChannelThreadView";
import type { ChannelColleague } from "./colleagues";
import { plainRenderers } from "./renderers";

let rendered: Rendered | null = null;
beforeAll(() => loadCatalogues("en", ["ws", "common"]));
afterEach(async () => {
  await rendered?.unmount();
  rendered = null;
});

const t = createTranslator("en");
const colleague = (agentId: string, displayName: string): ChannelColleague => ({
  agentId,
  kind: "colleague",
  state: "active",
  identity: { displayName },
  runtime: { id: "codex", available: true },
});
const BOTH = [colleague(AG_2, "Mira"), colleague(AG_3, "Jun")];

function Thread({ model, colleagues = BOTH }: { model: ChannelModel; colleagues?: readonly ChannelColleague[] }) {
  const view = useChannelView(model);
  return (
    <ChannelThreadView
      view={view}
      model={model}
      colleagues={colleagues}
      onRetry={() => void model.select(CH)}
      renderers={plainRenderers(t)}
      onRepair={() => {}}
      focusComposer={() => {}}
      disabled={false}
    />
  );
}

function Composer({ model, colleagues = BOTH }: { model: ChannelModel; colleagues?: readonly ChannelColleague[] }) {
  const view = useChannelView(model);
  return <ChannelComposer view={view} model={model} colleagues={colleagues} disconnected={false} hasConnection onConfigure={() => {}} />;
}

const button = (label: string) =>
  [...rendered!.container.querySelectorAll("button")].find((candidate) => textOf(candidate) === label) as HTMLButtonElement | undefined;
const click = async (label: string) => {
  await act(async () => button(label)!.click());
  await settle();
};
const range = () => textOf(rendered!.container.querySelector(".channel-history .channel-hint"));

describe("the group thread", () => {
  it("pages through 250 rows a hundred at a time", async () => {
    const turns = Array.from({ length: 125 }, (_, n) => ({ id: `t${n}`, state: "completed", origin: "user", replies: [reply(AG_2, "completed")] }));
    const messages = turns.flatMap((turn) => [userMessage(turn.id, `ask ${turn.id}`), replyMessage(turn.id, AG_2, `answer ${turn.id}`)]);
    const { model } = await opened(channelConversation({ turns, messages }));
    rendered = await renderDom(<Thread model={model} />);
    expect(range()).toBe("Records 151–250 of 250");
    expect(rendered.container.querySelectorAll(".channel-row")).toHaveLength(100);
    await click("Earlier records");
    expect(range()).toBe("Records 51–150 of 250");
    await click("Earlier records");
    expect(range()).toBe("Records 1–50 of 250");
    expect(button("Earlier records")).toBeUndefined();
    expect(button("Newer records")).toBeDefined();
    expect(button("Back to latest")).toBeDefined();
    await click("Back to latest");
    expect(range()).toBe("Records 151–250 of 250");
  });

  it("offers a retry of the channel load after it failed", async () => {
    const { model } = await failedLoad();
    rendered = await renderDom(<Thread model={model} />);
    expect(textOf(rendered.container)).toContain("Couldn't read local channels. Try again.");
    await click("Retry");
    expect(textOf(rendered.container)).toContain("Start the conversation");
  });

  it("asks a colleague that passed to reply, and blocks the ask while a send is open", async () => {
    const { client, model } = await opened(
      channelConversation({
        messages: [userMessage("t1", "Plan the launch")],
        turns: [{ id: "t1", state: "completed", origin: "user", replies: [reply(AG_2, "passed"), reply(AG_3, "completed")] }],
      }),
    );
    rendered = await renderDom(<Thread model={model} />);
    const ask = rendered.container.querySelector<HTMLButtonElement>('button[aria-label="Ask Mira to reply"]')!;
    await act(async () => ask.click());
    await flush();
    expect(client.next("workspace.channels.send").params.message).toBe(`@${AG_2} I am asking you to add your response to this earlier message:\n\nPlan the launch`);
    await settle();
    expect(rendered.container.querySelector<HTMLButtonElement>('button[aria-label="Ask Mira to reply"]')!.disabled).toBe(true);
  });
});

describe("the group composer", () => {
  it("drops a responder whose colleague was deleted, at once", async () => {
    const { model } = await opened();
    expect(model.getSnapshot().recipientIds).toEqual(MEMBERS);
    rendered = await renderDom(<Composer model={model} colleagues={[colleague(AG_2, "Mira")]} />);
    expect(model.getSnapshot().recipientIds).toEqual([AG_2]);
    expect(textOf(rendered.container.querySelector("summary"))).toBe("1 colleague replies");
  });

  it("sends on Enter alone, never on a modified, held or composing Enter", async () => {
    const { client, model } = await opened();
    rendered = await renderDom(<Composer model={model} />);
    await act(async () => model.setDraft("Hello"));
    const box = rendered.container.querySelector("textarea")!;
    const press = (init: KeyboardEventInit) =>
      act(() => void box.dispatchEvent(new KeyboardEvent("keydown", { key: "Enter", bubbles: true, cancelable: true, ...init })));
    for (const init of [{ shiftKey: true }, { ctrlKey: true }, { altKey: true }, { metaKey: true }, { repeat: true }, { isComposing: true }, { keyCode: 229 }]) {
      await press(init);
    }
    await settle();
    expect(client.count("workspace.channels.send")).toBe(0);
    await press({});
    await settle();
    expect(client.count("workspace.channels.send")).toBe(1);
  });

  it("shows the full queue and offers no way to queue a sixth message", async () => {
    const { model } = await opened(queued(5, { state: "running" }));
    rendered = await renderDom(<Composer model={model} />);
    await act(async () => model.setDraft("one more"));
    expect(textOf(rendered.container)).toContain("The queue is full (5 messages).");
    expect(textOf(rendered.container)).toContain("5 messages queued · maximum 5");
    expect(button("Queue message")!.disabled).toBe(true);
  });

  it("replaces the send button by a check of the previous request while its outcome is unknown", async () => {
    const { client, model } = await opened();
    rendered = await renderDom(<Composer model={model} />);
    await act(async () => model.setDraft("Hello"));
    await click("Send message");
    client.next("workspace.channels.send").reject(silence());
    await settle();
    expect(button("Send message")).toBeUndefined();
    expect(textOf(rendered.container)).toContain("Message acceptance is unknown.");
    expect(button("Check the previous request")).toBeDefined();
  });
});

describe("proactive reply preferences", () => {
  const NOW = Date.parse("2026-03-01T10:00:00.000Z");

  async function withPreferences(stored: Record<string, unknown>) {
    const entry = channelEntry({ autonomy: stored });
    const context = setup();
    context.client.handlers.set("workspace.channels.list", () => catalog({}, [entry]));
    context.client.handlers.set("workspace.channels.select", () => channelConversation({}, entry));
    context.model.bind(WS, GEN);
    await flush();
    await context.model.select(CH);
    function Section() {
      const view = useChannelView(context.model);
      return <ChannelAutonomySection view={view} model={context.model} colleagues={BOTH} disabled={false} now={() => NOW} />;
    }
    rendered = await renderDom(<Section />);
    return context;
  }

  it("pauses for thirty minutes and mutes a colleague in one applied write", async () => {
    const { client } = await withPreferences(autonomy());
    await click("Pause proactive replies for 30 minutes");
    const mute = rendered!.container.querySelector<HTMLInputElement>('input[type="checkbox"]')!;
    await act(async () => mute.click());
    expect(textOf(rendered!.container)).toContain("Unsaved: Proactive replies");
    await click("Apply");
    expect(client.next("workspace.channels.update").params.autonomy).toEqual(
      autonomy({ mutedAgentIds: [AG_2], pausedUntil: "2026-03-01T10:30:00.000Z" }),
    );
  });

  it("shows a refused save and keeps the draft", async () => {
    const { client } = await withPreferences(autonomy());
    client.handlers.set("workspace.channels.update", () => {
      throw refusal();
    });
    await act(async () => {
      const select = rendered!.container.querySelector("select")!;
      select.value = "off";
      select.dispatchEvent(new Event("change", { bubbles: true }));
    });
    await click("Apply");
    expect(textOf(rendered!.container)).toContain("Couldn’t save. Refresh and retry.");
    expect(rendered!.container.querySelector("select")!.value).toBe("off");
  });

  it("shows a stored ambient mode as its own state and lets it be switched off", async () => {
    const { client } = await withPreferences(autonomy({ mode: "ambient" }));
    expect(rendered!.container.querySelector("fieldset")!.disabled).toBe(false);
    const select = rendered!.container.querySelector("select")!;
    expect(select.value).toBe("ambient");
    expect(textOf(rendered!.container.querySelector("summary"))).toContain("Ambient replies are not available.");
    await act(async () => {
      select.value = "off";
      select.dispatchEvent(new Event("change", { bubbles: true }));
    });
    await click("Apply");
    expect(client.next("workspace.channels.update").params.autonomy).toMatchObject({ mode: "off" });
  });
});

describe("the group dialog", () => {
  function Dialog({ model, mode, colleagues }: { model: ChannelModel; mode: "create" | "members"; colleagues: readonly ChannelColleague[] }) {
    const view = useChannelView(model);
    return <ChannelDialog mode={mode} view={view} model={model} colleagues={colleagues} onClose={() => {}} onCreated={() => {}} />;
  }

  it("lets a deleted member be removed from the group but never added", async () => {
    const { model } = await opened();
    const deleted = { ...colleague(AG_3, "Jun"), state: "archived" };
    rendered = await renderDom(<Dialog model={model} mode="members" colleagues={[colleague(AG_2, "Mira"), deleted]} />);
    const box = () => [...rendered!.container.querySelectorAll<HTMLInputElement>('input[type="checkbox"]')][1]!;
    expect(textOf(rendered.container)).toContain("Deleted colleague");
    expect(box().disabled).toBe(false);
    await act(async () => box().click());
    expect(box().checked).toBe(false);
    expect(box().disabled).toBe(true);
    await click("Select all");
    expect(box().checked).toBe(false);
  });

  it("offers only a check of the previous request while a creation is unconfirmed", async () => {
    const { client, model } = await opened();
    const created = model.create("Plans", [AG_2]);
    await flush(2);
    client.next("workspace.channels.create").reject(silence());
    await created;
    rendered = await renderDom(<Dialog model={model} mode="create" colleagues={BOTH} />);
    expect(textOf(rendered.container)).toContain("Channel creation is still being checked.");
    expect(button("New group")).toBeUndefined();
    expect(button("Check the previous request")).toBeDefined();
    expect(rendered.container.querySelector<HTMLInputElement>("input")!.disabled).toBe(true);
  });
});
