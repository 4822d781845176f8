// Groups against the fake engine: creating one, sending with a mention,
// answering a colleague's question, the queue limit, and an open send that a
// reload settles through its receipt instead of sending again.
import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { engineSuite } from "./support/engineSuite";
import { fakeEngineExe } from "./support/fakeEngine";

const CAPABILITIES = [
  "workspace.v1",
  "workspace.i18n.v1",
  "workspace.message-timing.v1",
  "workspace.assistant-preview.v1",
  "workspace.local-channels.v1",
  "workspace.local-channels.peer.v1",
  "workspace.channel-pass.v1",
  "workspace.channel-queue.v1",
  "workspace.channel-autonomy.v1",
  "workspace.user-interaction.v1",
];

const speakers = (page: Page) =>
  page.locator(".channel-thread .channel-row").evaluateAll((rows) => rows.map((row) => row.getAttribute("data-speaker-name")));
const said = (page: Page, text: string) => page.locator(".channel-thread .channel-row", { hasText: text });

async function sendDraft(page: Page, text: string): Promise<void> {
  const box = page.locator(".channel-textbox");
  await box.fill(text);
  await box.press("Enter");
}

describe.skipIf(!fakeEngineExe)("Workspace groups", () => {
  const suite = engineSuite();

  const open = async (methods: object = {}) => {
    const { page, home } = await suite.connect({ capabilities: CAPABILITIES, methods });
    await page.locator(".roster-row", { hasText: "Launch crew" }).waitFor();
    return { page, home };
  };

  const createGroup = async (page: Page, name: string) => {
    await page.locator(".roster-new").getByRole("button", { name: "New" }).click();
    await page.getByRole("menuitem", { name: "New Group" }).click();
    const dialog = page.getByRole("dialog", { name: "New group" });
    await dialog.getByLabel("Group name").fill(name);
    await dialog.getByRole("button", { name: "Select all" }).click();
    await dialog.getByRole("button", { name: "New group" }).click();
    await page.locator(".channel-toolbar h2", { hasText: name }).waitFor();
    await page.getByText("Start the conversation").waitFor();
  };

  it("creates a group and sends to one colleague with a mention of the other", async () => {
    const { page } = await open();
    await createGroup(page, "Planning");
    expect(await page.evaluate(() => location.hash)).toMatch(/^#channels\/[0-9a-f-]{36}$/);

    await page.locator(".channel-responders summary").click();
    await page.getByRole("checkbox", { name: "Jun" }).uncheck();
    expect(await page.locator(".channel-responders summary").textContent()).toBe("1 colleague replies");
    await page.locator(".channel-textbox").fill("Plan the launch with @Ju");
    await page.getByRole("list", { name: "Mention a colleague" }).getByRole("button", { name: "@Jun" }).click();
    expect(await page.locator(".channel-textbox").inputValue()).toBe("Plan the launch with @Jun ");
    await page.locator(".channel-textbox").press("Enter");

    await page.waitForFunction(() => document.querySelectorAll(".channel-thread .channel-row").length === 3);
    expect(await speakers(page)).toEqual(["You", "Mira", "Jun"]);
    expect(await page.locator(".channel-textbox").inputValue()).toBe("");
  });

  it("answers a colleague's question from its card", async () => {
    const { page } = await open();
    await createGroup(page, "Dates");
    await sendDraft(page, "ask: when do we ship?");
    const card = page.getByRole("group", { name: "Waiting for your answer" });
    await card.waitFor();
    await card.getByRole("button", { name: "Friday" }).click();
    await card.waitFor({ state: "detached" });
    await said(page, "Friday").first().waitFor();
    await said(page, "“Friday”").waitFor();
  });

  it("queues five messages while colleagues reply, and no more", async () => {
    const { page } = await open();
    await createGroup(page, "Review");
    await sendDraft(page, "slow: review the whole plan");
    await page.getByText("Colleagues are replying…").waitFor();
    for (let n = 1; n <= 5; n += 1) {
      await sendDraft(page, `follow-up ${n}`);
      await page.getByText(n === 1 ? "1 message queued · maximum 5" : `${n} messages queued · maximum 5`).waitFor();
    }
    await page.getByText("The queue is full (5 messages).", { exact: false }).waitFor();
    await page.locator(".channel-textbox").fill("one too many");
    expect(await page.getByRole("button", { name: "Queue message" }).isDisabled()).toBe(true);
    expect(await page.locator(".channel-note", { hasText: "Queue position" }).count()).toBe(5);
  });

  it("puts a send the engine refused after a reload back into the box", async () => {
    // The first send never answers and is never carried out: after the reload its receipt says "rejected".
    const { page } = await open({ "workspace.channels.send": { noAnswer: true, times: 1 } });
    await page.locator(".roster-row", { hasText: "Launch crew" }).click();
    await page.locator(".channel-toolbar h2", { hasText: "Launch crew" }).waitFor();
    await sendDraft(page, "Draft the release note");
    await page.waitForFunction(() => Object.keys(localStorage).some((key) => localStorage.getItem(key)?.includes('"pending":{"')));

    await page.reload();
    await page.getByText("The message was not accepted. Your draft is kept.").waitFor();
    expect(await page.locator(".channel-textbox").inputValue()).toBe("Draft the release note");
  });

  it("focuses a new group's text box and shows the group's last message in the sidebar", async () => {
    const { page } = await open();
    await createGroup(page, "Launch notes");
    const row = page.locator(".roster-row", { hasText: "Launch notes" });
    await row.getByText("No messages yet").waitFor();
    expect(await page.evaluate(() => document.activeElement?.classList.contains("channel-textbox"))).toBe(true);

    await sendDraft(page, "Plan the launch");
    await row.getByText("Plan the launch", { exact: false }).waitFor();
    expect(await row.getByText("No messages yet").count()).toBe(0);
  });

  it("keeps the row being read in place when earlier records come in, and bounds the responder chooser", async () => {
    const { page } = await open();
    await page.locator(".roster-row", { hasText: "Launch crew" }).click();
    await page.getByRole("button", { name: "Earlier records" }).waitFor();
    expect(await page.locator(".channel-responders").evaluate((chooser) => (chooser as HTMLDetailsElement).open)).toBe(false);

    const area = page.locator(".main-scroll");
    await area.evaluate((element) => (element.scrollTop = 0));
    // The last row whose top is in view, and where it stands.
    const reading = () =>
      area.evaluate((element) => {
        const bottom = element.getBoundingClientRect().bottom;
        const rows = [...element.querySelectorAll<HTMLElement>("[data-row-id]")].filter((row) => row.getBoundingClientRect().top < bottom);
        const row = rows[rows.length - 1]!;
        return { id: row.dataset.rowId, top: Math.round(row.getBoundingClientRect().top) };
      });
    const before = await reading();
    await page.getByRole("button", { name: "Earlier records" }).click();
    await page.getByRole("button", { name: "Back to latest" }).first().waitFor();
    const after = await area.evaluate((element, id) => {
      const row = [...element.querySelectorAll<HTMLElement>("[data-row-id]")].find((candidate) => candidate.dataset.rowId === id);
      return row ? Math.round(row.getBoundingClientRect().top) : null;
    }, before.id);
    expect(after).toBe(before.top);

    await page.locator(".channel-responders summary").click();
    const room = await page.evaluate(() => ({
      chooser: document.querySelector(".channel-responders fieldset")!.getBoundingClientRect().height,
      thread: document.querySelector(".main-scroll")!.getBoundingClientRect().height,
    }));
    expect(room.chooser).toBeLessThanOrEqual(220);
    expect(room.thread).toBeGreaterThan(300);
  });

  it("settles a send left open by a reload through its receipt, without sending it again", async () => {
    const { page, home } = await open({ "workspace.channels.send": { noAnswer: true, perform: true, times: 1 } });
    await page.locator(".roster-row", { hasText: "Launch crew" }).click();
    await page.locator(".channel-toolbar h2", { hasText: "Launch crew" }).waitFor();
    await sendDraft(page, "Summarise the week");
    await page.waitForFunction(() => Object.keys(localStorage).some((key) => localStorage.getItem(key)?.includes('"pending":{"')));

    await page.reload();
    await page.locator(".channel-toolbar h2", { hasText: "Launch crew" }).waitFor();
    await said(page, "Summarise the week").first().waitFor();
    await page.waitForFunction(() => !Object.keys(localStorage).some((key) => localStorage.getItem(key)?.includes('"pending":{"')));
    expect(await page.getByRole("button", { name: "Check the previous request" }).count()).toBe(0);
    const methods = home.frames().map((frame) => frame.message?.method);
    expect(methods.filter((method) => method === "workspace.channels.send")).toHaveLength(1);
    expect(methods.filter((method) => method === "workspace.channels.receipt")).toHaveLength(1);
  });
});
