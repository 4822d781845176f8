// @vitest-environment happy-dom
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { loadCatalogues } from "../../../i18n/catalogues";
import { renderDom, textOf, type Rendered } from "../../../testing/renderDom";
import { WorkspaceBootView, type WorkspaceMode } from "./WorkspaceBootView";
import type { ConnectionView } from "../../model/connection/WorkspaceConnectionController";
import type { DiagnosticCode } from "../../model/connection/diagnostics";

let rendered: Rendered | null = null;
beforeAll(() => loadCatalogues("en", ["ws"]));
afterEach(async () => {
  await rendered?.unmount();
  rendered = null;
});


async function show(change: Partial<ConnectionView>, mode: WorkspaceMode = "workspace", onReconnect = () => {}) {
  const view: ConnectionView = { phase: "failed", attempt: 3, diagnostic: null, model: null, root: "", ...change };
  rendered = await renderDom(<WorkspaceBootView view={view} mode={mode} onReconnect={onReconnect} />);
  const container = rendered.container;
  return {
    heading: textOf(container.querySelector("h1")),
    status: textOf(container.querySelector("[role=status]")),
    attempt: textOf(container.querySelector(".workspace-boot-attempt")),
    button: container.querySelector("button")!,
    note: textOf(container.querySelector("small")),
    mark: container.querySelector("img"),
  };
}

describe("WorkspaceBootView", () => {
  it.each([
    ["connecting", "Connecting to your workspace…"],
    ["handshake", "Verifying the local engine connection…"],
    ["loading", "Opening your workspace…"],
  ] as const)("shows %s as busy with a disabled button", async (phase, status) => {
    const shown = await show({ phase, attempt: 1 });
    expect(shown.status).toBe(status);
    expect(shown.attempt).toBe("Connection attempt 1");
    expect(shown.button.disabled).toBe(true);
    expect(textOf(shown.button)).toBe("Connecting…");
    expect(shown.heading).toBe("Tavo");
    expect(shown.note).toBe("Existing data is retained. Requests are never resent automatically.");
    expect(shown.mark?.getAttribute("width")).toBe("48");
    expect(decodeURIComponent(shown.mark?.getAttribute("src") ?? "")).toContain("<title>Tavo gateway mark</title>");
  });

  it.each<[DiagnosticCode, string]>([
    ["CORE_SIDECAR_UNAVAILABLE", "The installed app is missing its required engine. Check that the complete installer matches your system and architecture. Existing data is retained."],
    ["CORE_START_FAILED", "The local engine could not be started. Check the installer architecture and any system message. Include this diagnostic code when reporting the failure."],
    ["CORE_EXITED", "The local engine exited before connecting. Existing data is retained. Report the app version, system and diagnostic code."],
    ["CORE_START_PENDING", "The original engine startup is still unconfirmed. Reconnect checks that process without starting another engine or resending tasks."],
    ["CORE_DISCOVERY_REFUSED", "The existing engine connection could not be verified safely. Its process and data were preserved. Include this diagnostic code when reporting it."],
    ["CORE_ATTACHMENT_REFUSED", "The existing engine connection could not be verified safely. Its process and data were preserved. Include this diagnostic code when reporting it."],
    ["CORE_HANDSHAKE_FAILED", "The local engine connection check did not complete. Existing data is retained; no task was resent. Include this diagnostic code when reporting it."],
    ["WORKSPACE_LOAD_FAILED", "The engine connected, but the workspace could not be loaded. Existing data is retained. Reconnect only rereads it; tasks are not rerun."],
    ["CORE_WORKER_UNAVAILABLE", "Could not connect to the local workspace engine. Your data is retained; reconnect to try again."],
    ["CORE_CONNECT_FAILED", "Could not connect to the local workspace engine. Your data is retained; reconnect to try again."],
    ["CORE_CONNECTION_CLOSED", "Could not connect to the local workspace engine. Your data is retained; reconnect to try again."],
  ])("shows %s with its text and code", async (diagnostic, status) => {
    const onReconnect = vi.fn();
    const shown = await show({ diagnostic }, "workspace", onReconnect);
    expect(shown.status).toBe(status);
    expect(shown.attempt).toBe(`Connection attempt 3 · ${diagnostic}`);
    expect(rendered!.container.querySelector("code")?.textContent).toBe(diagnostic);
    expect(textOf(shown.button)).toBe("Reconnect");
    shown.button.click();
    expect(onReconnect).toHaveBeenCalledTimes(1);
  });

  it("shows the lab texts", async () => {
    const shown = await show({ diagnostic: "CORE_CONNECT_FAILED", attempt: 1 }, "lab");
    expect(shown.heading).toBe("Tavo Workspace Lab");
    expect(shown.status).toBe("Start the dedicated isolated workspace acceptance command to connect.");
    expect(shown.note).toBe("Isolated local acceptance workspace");
  });
});
