// @vitest-environment happy-dom
import { act } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { renderDom, settle, type Rendered } from "../../../testing/renderDom";
import type { ExternalSessionsModel } from "../../model/external/ExternalSessionsModel";
import type { ExternalSession, ExternalTranscript } from "../../model/external/externalRecords";
import { SessionComposer } from "./SessionComposer";

let rendered: Rendered | null = null;
afterEach(async () => {
  await rendered?.unmount();
  rendered = null;
});

const session: ExternalSession = { id: "rt", sourceId: "runtime", agentKind: "codex", title: "T", workspaceName: "w", origin: "", ephemeral: false, updatedAt: "", state: "idle" };
const transcript: ExternalTranscript = { session, messages: [], readOnly: false, controlMode: "managed", continuationUnavailableReason: "" };

function type(box: HTMLTextAreaElement, text: string) {
  const setter = Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, "value")!.set!;
  setter.call(box, text);
  box.dispatchEvent(new Event("input", { bubbles: true }));
}

describe("the coding session composer", () => {
  it.each([
    ["puts the failed text back into an empty box", "", "fix the build"],
    ["keeps what was typed after sending", "and the docs", "and the docs"],
  ])("%s", async (_name, typedMeanwhile, expected) => {
    let fail: (error: Error) => void = () => {};
    const model = { submit: vi.fn(() => new Promise<void>((_, reject) => (fail = reject))), steer: vi.fn(), interrupt: vi.fn() };
    rendered = await renderDom(
      <SessionComposer
        model={model as unknown as ExternalSessionsModel}
        session={session}
        source={null}
        transcript={transcript}
        phase=""
        approvalPending={false}
        questionOpen={false}
        notes={{ draft: "", view: null, dock: "maximized" }}
      />,
    );
    const box = rendered.container.querySelector("textarea")!;
    await act(async () => type(box, "  fix the build "));
    await act(async () => void box.dispatchEvent(new KeyboardEvent("keydown", { key: "Enter", bubbles: true })));
    expect(model.submit).toHaveBeenCalledWith("fix the build");
    expect(box.value).toBe("");
    if (typedMeanwhile) await act(async () => type(box, typedMeanwhile));
    await act(async () => fail(new Error("refused")));
    await settle();
    expect(box.value).toBe(expected);
  });
});
