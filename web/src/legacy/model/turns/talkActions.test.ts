import { describe, expect, it, vi } from "vitest";
import { SendPath } from "./sendPath";
import { TalkActions } from "./talkActions";
import { TalkModel } from "./TalkModel";
import { NO_WINDOW } from "./talkWindow";
import { fakeTalkClient } from "./testing/fakeTalkClient";

const S = "s-1";

function setup() {
  const model = new TalkModel();
  model.window = { ...NO_WINDOW, selectedSessionId: () => S };
  const { fake, client } = fakeTalkClient();
  model.client = client;
  const send = new SendPath(model);
  send.wait = async () => {};
  return { model, fake, send, actions: new TalkActions(model, send) };
}

describe("TalkActions", () => {
  it.each([
    ["a send that throws", (fake: ReturnType<typeof setup>["fake"]) => (fake.connected = false), true, "Tavo engine is not connected"],
    ["a send the engine refused", (fake: ReturnType<typeof setup>["fake"]) => fake.submit.mockRejectedValue(new Error("model unavailable")), false, ""],
    ["a send that started", () => {}, false, ""],
  ])("the composer gets its text back only after %s", async (_name, arrange, restore, errorText) => {
    const { model, fake, actions } = setup();
    arrange(fake);
    expect(await actions.sendComposer(S, "  hello  ")).toBe(restore);
    expect(model.state.errorText).toBe(errorText);
  });

  it("throws a failed decision back to its card, and sends nothing for a blank draft", async () => {
    const { fake, actions } = setup();
    fake.submit.mockRejectedValue(new Error("model unavailable"));
    await expect(actions.sendDecision(S, "Option A")).rejects.toThrow();
    fake.submit.mockResolvedValue({ submission: "started" });
    await expect(actions.sendDecision(S, "Option A")).resolves.toBeUndefined();
    expect(await actions.sendComposer(S, "   ")).toBe(false);
    expect(fake.submit).toHaveBeenCalledTimes(2);
  });

  it("continues a task with the resume phrase, or the sign-in phrase when there is none", async () => {
    const { fake, actions } = setup();
    await actions.continueTask(S, "npm login done");
    await actions.continueTask(S, "");
    expect(fake.submit.mock.calls.map(([request]) => (request as { text: string }).text)).toEqual([
      "npm login done",
      expect.stringMatching(/^\/continue I signed in again\./),
    ]);
  });

  it("refuses every send into a read-only conversation", async () => {
    const { fake, send, actions } = setup();
    send.readOnly = vi.fn(() => true);
    expect(await actions.sendComposer(S, "hello")).toBe(true);
    expect(fake.submit).not.toHaveBeenCalled();
  });
});
