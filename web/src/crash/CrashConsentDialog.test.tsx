// @vitest-environment happy-dom
import { cleanup, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { act } from "react";
import { afterEach, beforeAll, beforeEach, describe, expect, it } from "vitest";
import { loadCatalogues } from "../i18n/catalogues";
import type { DesktopCrashDraft } from "../native/crashCommands";
import { sampleCrashDraft } from "../testing/crashDraft";
import { installNativeMock, type MockAnswer, type NativeMock } from "../testing/nativeMock";
import { settle, textOf } from "../testing/renderDom";
import { CrashConsentDialog } from "./CrashConsentDialog";

const draft: DesktopCrashDraft = sampleCrashDraft;

let mock: NativeMock;
const user = userEvent.setup();

beforeAll(() => loadCatalogues("en", ["ws"]));
beforeEach(() => {
  mock = installNativeMock();
});
afterEach(() => {
  cleanup();
  mock.remove();
});

async function open(pending: MockAnswer | readonly MockAnswer[] = { answer: draft }) {
  mock.script("pending_crash_report", pending);
  const { container } = render(<CrashConsentDialog />);
  await settle();
  return container;
}

const dialog = () => screen.queryByRole("dialog");
const button = (text: string) => screen.getByRole<HTMLButtonElement>("button", { name: text });
const manifest = () =>
  Object.fromEntries([...document.querySelectorAll(".crash-manifest-row")].map((row) => [
    textOf(row.querySelector("dt")),
    textOf(row.querySelector("dd")),
  ]));

async function click(text: string) {
  await user.click(button(text));
  await settle();
}

async function typeNote(text: string) {
  const area = screen.getByRole<HTMLTextAreaElement>("textbox");
  await user.click(area);
  await user.paste(text);
  return area;
}

async function announceNewDraft() {
  await act(async () => window.dispatchEvent(new Event("tavo-crash-draft-updated")));
  await settle();
}

describe("CrashConsentDialog", () => {
  it.each<[string, MockAnswer]>([
    ["no pending report", { answer: null }],
    ["a failed read", { reject: "pending crash report is not a bounded regular file" }],
  ])("shows nothing for %s", async (_name, pending) => {
    const container = await open(pending);
    expect(container.innerHTML).toBe("");
  });

  it("shows the pending report field by field in a labelled modal dialog", async () => {
    await open();
    const shown = dialog()!;
    expect(shown.getAttribute("aria-modal")).toBe("true");
    expect(document.getElementById(shown.getAttribute("aria-labelledby")!)?.textContent).toBe(
      "Help us diagnose the last unexpected exit",
    );
    expect(textOf(shown.querySelector(".shell-kicker"))).toBe("TAVO · CRASH BEACON");
    expect(manifest()).toEqual({
      "Desktop version": "1.2.1",
      "Bundled engine": "1.2.0",
      System: "linux · x86_64",
      "Failure type": "Renderer exception",
      Occurred: new Intl.DateTimeFormat("en", { dateStyle: "medium", timeStyle: "medium" }).format(draft.occurredAtMs),
      "Deduplication fingerprint": draft.fingerprint,
      "Safe context": "Composer · Sidebar",
    });
    expect(shown.querySelector("dd code")?.textContent).toBe(draft.fingerprint);
    const area = shown.querySelector("textarea")!;
    expect([area.getAttribute("rows"), area.maxLength, area.placeholder]).toEqual([
      "3",
      1200,
      "For example: the window exited after I clicked New session. Do not paste keys, chat content, or customer data.",
    ]);
    expect(textOf(shown)).toContain("By submitting, you consent to send the fields above and this note to Quarnel Technology for troubleshooting.");
  });

  it.each<[string, Partial<DesktopCrashDraft>, string, string]>([
    ["an empty context", { context: [] }, "Safe context", "No additional context"],
    ["a time that is no valid date", { occurredAtMs: 1e20 }, "Occurred", "—"],
    ["an unclean exit", { kind: "unclean_exit" }, "Failure type", "Previous run did not close normally"],
    ["a kind without a label", { kind: "renderer_hang" }, "Failure type", "renderer_hang"],
  ])("shows %s", async (_name, change, term, shown) => {
    await open({ answer: { ...draft, ...change } });
    expect(manifest()[term]).toBe(shown);
  });

  it("submits the reviewed report with the trimmed note, then shows the receipt", async () => {
    await open();
    await typeNote("  the window closed after New session  ");
    mock.script("submit_crash_report", { hold: true });
    await click("Approve & upload");

    expect(button("Uploading safely…").disabled).toBe(true);
    expect(button("Delete without uploading").disabled).toBe(true);
    await click("Uploading safely…");
    expect(mock.commands().filter((c) => c === "submit_crash_report")).toHaveLength(1);

    mock.release("submit_crash_report", { answer: { reportId: "crash-7f3a", status: "received", occurrenceCount: 3 } });
    await settle();
    expect(mock.calls.at(-1)).toEqual({
      command: "submit_crash_report",
      args: {
        report: {
          reportVersion: 1,
          consentVersion: 1,
          appVersion: "1.2.1",
          engineVersion: "1.2.0",
          platform: "linux",
          arch: "x86_64",
          kind: "renderer_exception",
          occurredAt: "2026-01-01T00:00:00.123Z",
          fingerprint: draft.fingerprint,
          summary: draft.summary,
          userDescription: "the window closed after New session",
          context: ["Composer", "Sidebar"],
        },
      },
    });
    expect(textOf(dialog()!.querySelector("h2"))).toBe("Report received");
    expect(textOf(dialog()!.querySelector(".crash-receipt"))).toBe("ID crash-7f3a");
    expect(dialog()!.querySelector(".crash-receipt code")?.textContent).toBe("crash-7f3a");

    await click("Done");
    expect(dialog()).toBeNull();
  });

  it("keeps the note within 1,200 characters", async () => {
    await open();
    const area = await typeNote("x".repeat(1300));
    expect(area.value).toHaveLength(1200);
  });

  it("keeps draft and note after a failed upload, and a retry can succeed", async () => {
    await open();
    await typeNote("first try");
    mock.script("submit_crash_report", [{ reject: "could not reach Tavo crash report intake" }, { answer: { reportId: "r-2", status: "received", occurrenceCount: 1 } }]);
    await click("Approve & upload");
    expect(textOf(dialog()!.querySelector("[role=alert]"))).toBe(
      "Upload failed. Check your connection and retry; the draft remains only on this device.",
    );
    expect(screen.getByRole<HTMLTextAreaElement>("textbox").value).toBe("first try");

    await click("Approve & upload");
    expect(dialog()!.querySelector("[role=alert]")).toBeNull();
    expect(textOf(dialog()!.querySelector("h2"))).toBe("Report received");
  });

  it("closes after deleting the draft, and says so when it cannot be deleted", async () => {
    await open();
    mock.script("discard_pending_crash_report", [{ reject: "discard pending crash report: Permission denied" }, { answer: null }]);
    await click("Delete without uploading");
    expect(textOf(dialog()!.querySelector("[role=alert]"))).toBe(
      "The local draft could not be deleted. Restart Tavo and try again.",
    );
    await click("Delete without uploading");
    expect(dialog()).toBeNull();
    expect(mock.commands()).not.toContain("submit_crash_report");
  });

  it("offers a draft announced after start at once", async () => {
    await open([{ answer: null }, { answer: draft }]);
    expect(dialog()).toBeNull();
    await announceNewDraft();
    expect(textOf(dialog()!.querySelector("h2"))).toBe("Help us diagnose the last unexpected exit");
  });

  it("keeps the receipt in front of a newer draft until it is closed", async () => {
    await open();
    await click("Approve & upload");
    mock.script("pending_crash_report", { answer: { ...draft, kind: "unclean_exit" } });
    await announceNewDraft();
    expect(textOf(dialog()!.querySelector("h2"))).toBe("Report received");
    await click("Done");
    expect(manifest()["Failure type"]).toBe("Previous run did not close normally");
  });

  it("ignores a read that was under way when the report was sent", async () => {
    await open();
    mock.script("pending_crash_report", { hold: true });
    await announceNewDraft();
    await click("Approve & upload");
    mock.release("pending_crash_report", { answer: draft });
    await settle();
    await click("Done");
    expect(dialog()).toBeNull();
  });
});
