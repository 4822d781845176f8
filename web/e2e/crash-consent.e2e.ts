// A pending crash report offered at start: sent with a note, or deleted.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { sampleCrashDraft } from "../src/testing/crashDraft";
import { nativeCalls, nativeCommands, startShellHarness, waitForCommand, type ShellHarness } from "./support/shellPage";

let harness: ShellHarness;
beforeAll(async () => {
  harness = await startShellHarness();
});
afterAll(() => harness?.close());

// An unclean exit rather than the sample's renderer exception.
const draft = {
  ...sampleCrashDraft,
  kind: "unclean_exit",
  occurredAtMs: 1_767_225_600_042,
  fingerprint: "7787ce98e094e8f23004a1e28385f1821832aca04c92c2285d6e27b9606bc9df",
  summary: "The previous Tavo Desktop run did not close normally",
  context: [],
};

describe("crash consent", () => {
  it("sends the reviewed draft with the note and shows the receipt", async () => {
    const page = await harness.open({
      script: {
        pending_crash_report: { answer: draft },
        submit_crash_report: { answer: { reportId: "cr_01HZX", status: "received", occurrenceCount: 4 } },
        workspace_connection: { hold: true },
      },
    });
    const dialog = page.locator("[role=dialog]");
    await dialog.getByText("Help us diagnose the last unexpected exit").waitFor();
    // The Workspace interface behind the dialog has started and waits for its engine.
    await waitForCommand(page, "workspace_connection");
    expect(await dialog.locator("dd").allTextContents()).toEqual([
      "1.2.1",
      "1.2.0",
      "linux · x86_64",
      "Previous run did not close normally",
      await page.evaluate(
        (ms) => new Intl.DateTimeFormat("en", { dateStyle: "medium", timeStyle: "medium" }).format(ms),
        draft.occurredAtMs,
      ),
      draft.fingerprint,
      "No additional context",
    ]);

    await dialog.locator("textarea").fill("  Tavo closed while I renamed a session 🙂  ");
    await dialog.getByRole("button", { name: "Approve & upload" }).click();
    await dialog.getByText("Report received").waitFor();
    expect(await dialog.locator(".crash-receipt code").textContent()).toBe("cr_01HZX");

    const calls = await nativeCalls(page);
    expect(calls.map((call) => call.command)).toEqual([
      "pending_crash_report",
      "workspace_entry_mode",
      "renderer_ready",
      "workspace_connection",
      "submit_crash_report",
    ]);
    expect(JSON.stringify(calls[4]!.args)).toBe(
      JSON.stringify({
        report: {
          reportVersion: 1,
          consentVersion: 1,
          appVersion: "1.2.1",
          engineVersion: "1.2.0",
          platform: "linux",
          arch: "x86_64",
          kind: "unclean_exit",
          occurredAt: "2026-01-01T00:00:00.042Z",
          fingerprint: draft.fingerprint,
          summary: draft.summary,
          userDescription: "Tavo closed while I renamed a session 🙂",
          context: [],
        },
      }),
    );

    await dialog.getByRole("button", { name: "Done" }).click();
    expect(await page.locator("[role=dialog]").count()).toBe(0);
    expect(await page.locator("[data-workspace-mode=workspace]").count()).toBe(1);
  });

  it("deletes the draft without uploading it", async () => {
    const page = await harness.open({ locale: "zh-CN", script: { pending_crash_report: { answer: draft } } });
    const dialog = page.locator("[role=dialog]");
    await dialog.getByText("帮助我们诊断上次的意外退出").waitFor();
    await dialog.getByRole("button", { name: "删除，不上传" }).click();
    await page.locator("[role=dialog]").waitFor({ state: "detached" });
    const commands = await nativeCommands(page);
    expect(commands).toContain("discard_pending_crash_report");
    expect(commands).not.toContain("submit_crash_report");
  });

  it("keeps the draft and says so when the upload fails", async () => {
    const page = await harness.open({
      script: {
        pending_crash_report: { answer: draft },
        submit_crash_report: { reject: "could not reach Tavo crash report intake" },
      },
    });
    const dialog = page.locator("[role=dialog]");
    await dialog.locator("textarea").fill("note kept");
    await dialog.getByRole("button", { name: "Approve & upload" }).click();
    await dialog
      .getByRole("alert")
      .getByText("Upload failed. Check your connection and retry; the draft remains only on this device.")
      .waitFor();
    expect(await dialog.locator("textarea").inputValue()).toBe("note kept");
  });
});
