// @vitest-environment happy-dom
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { loadCatalogues } from "../i18n/catalogues";
import { installNativeMock, type NativeMock } from "../testing/nativeMock";
import { renderDom, settle, textOf, type Rendered } from "../testing/renderDom";
import { watchPageLeaving } from "./pageLeaving";
import { RendererErrorBoundary } from "./RendererErrorBoundary";

function Broken({ error }: { error: Error }): never {
  throw error;
}

function Panel({ error }: { error: Error }) {
  return (
    <section>
      <Broken error={error} />
    </section>
  );
}

function namedError(name: string): Error {
  const error = new Error("render failed");
  error.name = name;
  return error;
}

let mock: NativeMock;
let rendered: Rendered | null = null;
let draftEvents: number;
const countDraftEvents = () => (draftEvents += 1);

async function renderFailure(name: string): Promise<Rendered> {
  const shown = await renderDom(
    <RendererErrorBoundary>
      <Panel error={namedError(name)} />
    </RendererErrorBoundary>,
  );
  rendered = shown;
  await settle();
  return shown;
}

beforeAll(() => {
  watchPageLeaving(window);
  return loadCatalogues("en", ["ws"]);
});
beforeEach(() => {
  mock = installNativeMock();
  draftEvents = 0;
  window.addEventListener("tavo-crash-draft-updated", countDraftEvents);
  vi.spyOn(console, "error").mockImplementation(() => {});
});
afterEach(async () => {
  await rendered?.unmount();
  rendered = null;
  window.removeEventListener("tavo-crash-draft-updated", countDraftEvents);
  mock.remove();
  vi.restoreAllMocks();
});

describe("RendererErrorBoundary", () => {
  it("renders its children while nothing fails", async () => {
    rendered = await renderDom(
      <RendererErrorBoundary>
        <p>working</p>
      </RendererErrorBoundary>,
    );
    expect(textOf(rendered.container)).toBe("working");
    expect(mock.calls).toEqual([]);
  });

  it("shows the recovery card, reports recovery and records the failure with component names", async () => {
    const recoveries = vi.fn();
    window.addEventListener("tavo-renderer-recovery", recoveries, { once: true });
    const shown = await renderFailure("TypeError");

    const card = shown.container.querySelector("main[role=alert]");
    expect(textOf(card)).toBe(
      "TAVO · DESKTOP" +
        "The interface did not start" +
        "Your sessions, projects, and model keys were not deleted. Reload the interface to reconnect to the same local engine." +
        "Reload Tavo",
    );
    expect(globalThis.__TAVO_RENDERER_STATE__).toBe("recovery");
    expect(document.documentElement.dataset.tavoRenderer).toBe("recovery");
    expect(recoveries).toHaveBeenCalledOnce();
    expect(mock.commands()).toEqual(["renderer_ready", "record_renderer_failure"]);
    const { errorName, componentNames } = mock.calls[1]!.args as { errorName: string; componentNames: string[] };
    expect(errorName).toBe("TypeError");
    expect(componentNames.slice(0, 3)).toEqual(["Broken", "section", "Panel"]);
    expect(draftEvents).toBe(1);
  });

  it.each([
    ["the page is about to unload", () => window.dispatchEvent(new Event("beforeunload", { cancelable: true }))],
    ["the page is hidden", () => window.dispatchEvent(new PageTransitionEvent("pagehide", { persisted: false }))],
  ])("records nothing for a failure once %s, as when a reload cuts a module load short", async (_name, leave) => {
    leave();
    try {
      await renderFailure("TypeError");
      expect(mock.commands()).toEqual([]);
      expect(draftEvents).toBe(0);
    } finally {
      window.dispatchEvent(new PageTransitionEvent("pageshow", { persisted: true }));
    }
    await rendered?.unmount();
    await renderFailure("TypeError");
    expect(mock.commands()).toEqual(["renderer_ready", "record_renderer_failure"]);
  });

  it("records a failure when something kept the page from unloading", async () => {
    const keep = (event: Event) => event.preventDefault();
    window.addEventListener("beforeunload", keep, { once: true });
    window.dispatchEvent(new Event("beforeunload", { cancelable: true }));
    await renderFailure("TypeError");
    expect(mock.commands()).toEqual(["renderer_ready", "record_renderer_failure"]);
  });

  it.each([
    ["succeeds", { answer: null }],
    ["fails", { reject: "persist crash report: disk full" }],
  ] as const)("announces the new draft only once recording %s", async (_name, outcome) => {
    mock.script("record_renderer_failure", { hold: true });
    await renderFailure("");
    expect(mock.calls[1]!.args).toMatchObject({ errorName: "Error" });
    expect(draftEvents).toBe(0);

    mock.release("record_renderer_failure", outcome);
    await settle();
    expect(draftEvents).toBe(1);
  });

  it("shows the card even when the desktop refuses every command", async () => {
    mock.script("renderer_ready", { reject: "window is gone" });
    mock.script("record_renderer_failure", { reject: "window is gone" });
    const shown = await renderFailure("RangeError");
    expect(shown.container.querySelector("main[role=alert] h1")?.textContent).toBe("The interface did not start");
    expect(draftEvents).toBe(1);
  });
});
