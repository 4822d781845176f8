// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from "vitest";
import { renderDom, settle, textOf, waitFor, type Rendered } from "../../../testing/renderDom";
import type { EngineClient } from "../../engine";
import { CATALOGUE } from "../../model/providers/testRecords";
import { ProviderSettings, type ProviderSettingsProps } from "./ProviderSettings";

const RECORD = {
  current: { profileId: "main", provider: "openai", model: "gpt-5", authenticated: true },
  providers: CATALOGUE,
  connections: [
    { id: "main", label: "Main", provider: "openai", model: "gpt-5", active: true },
    { id: "spare", label: "Spare", provider: "deepseek", model: "deepseek-chat" },
  ],
  vision: { enabled: false, availableModels: [], editable: true },
};

let rendered: Rendered | null = null;
afterEach(async () => {
  await rendered?.unmount();
  rendered = null;
});

function client(organizations: () => Promise<unknown> = async () => ({ connections: [] })) {
  return { supports: () => true, listProviderSettings: vi.fn(async () => RECORD), listOrganizationConnections: vi.fn(organizations) } as unknown as EngineClient;
}

async function show(props: Partial<ProviderSettingsProps>) {
  const base: ProviderSettingsProps = { client: client(), locale: "en", onSaved: vi.fn(), onOrganizationActivated: vi.fn(), runRouteMutation: (operation) => operation() };
  rendered = await renderDom(<ProviderSettings {...base} {...props} />);
  await waitFor(() => rendered!.container.querySelector(".provider-columns"));
  await settle();
  return rendered.container;
}

const selected = (root: HTMLElement) => root.querySelector(".provider-entry[aria-current=true]")?.getAttribute("data-connection");

describe("asks from other screens", () => {
  it.each([
    ["a saved connection", "spare", "spare", ""],
    ["a removed connection", "gone", "main", "The requested connection is unavailable or was removed."],
  ])("opens on %s", async (_, profileId, shown, error) => {
    const root = await show({ focusConnection: { profileId, request: 1 } });
    expect(selected(root)).toBe(shown);
    expect(textOf(root.querySelector(".provider-error"))).toContain(error);
  });

  it("says the list was incomplete when the enterprise list failed", async () => {
    const root = await show({ client: client(async () => Promise.reject(new Error("offline"))), focusConnection: { profileId: "gone", request: 1 } });
    expect(textOf(root.querySelector(".provider-error"))).toContain("The connection list could not be fully loaded.");
  });

  it("focuses the vision-first switch", async () => {
    const root = await show({ focusVisionRequest: 1 });
    expect(document.activeElement).toBe(root.querySelector(".provider-vision input[type=checkbox]"));
  });

  it("opens an empty enrolment form on its first field", async () => {
    const root = await show({ focusOrganizationEnrollmentRequest: 1 });
    await waitFor(() => (document.activeElement?.tagName === "INPUT" ? document.activeElement : null));
    expect(root.querySelector(".provider-enroll-form h3")?.textContent).toBe("Add an enterprise connection");
    expect(root.querySelector(".provider-enroll-form input")).toBe(document.activeElement);
  });
});
