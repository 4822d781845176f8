// @vitest-environment happy-dom
import { afterEach, beforeAll, describe, expect, it } from "vitest";
import { loadCatalogues } from "../../../i18n/catalogues";
import { renderDom, type Rendered } from "../../../testing/renderDom";
import type { WorkspaceModel } from "../../model/WorkspaceModel";
import type { WorkspaceThemeSettings } from "../../model/WorkspaceThemeSettings";
import { AG } from "../../testing/runRecords";
import { AG_2, agent, conversation } from "../../testing/workspaceRecords";
import { FakeConversationModel } from "../../testing/fakeConversationModel";
import { ConversationCardsSlot, TranscriptSlot } from "./conversationSlots";

let rendered: Rendered | null = null;
beforeAll(() => loadCatalogues("en", ["ws"]));
afterEach(async () => {
  await rendered?.unmount();
  rendered = null;
});

const themeWith = (settings: Record<string, unknown>) => {
  const state = { settings };
  return { subscribe: () => () => {}, getSnapshot: () => state } as unknown as WorkspaceThemeSettings;
};

async function show(theme: WorkspaceThemeSettings | null) {
  const history = [
    { role: "user", content: "go" },
    { role: "assistant", text: "", tools: ["todo_write"] },
    { role: "tool", results: [{ name: "todo_write", content: "ok", isError: false }] },
  ];
  const model = new FakeConversationModel({ conversation: conversation({ history }) });
  rendered = await renderDom(
    <TranscriptSlot
      model={model as unknown as WorkspaceModel}
      view={model.view}
      disconnected={false}
      scope="s"
      historyOffset={0}
      openAgent={() => {}}
      showNotice={() => {}}
      theme={theme}
    />,
  );
  return rendered.container.querySelector("details.transcript-execution-block") as HTMLDetailsElement | null;
}

describe("TranscriptSlot", () => {
  it.each<[string, WorkspaceThemeSettings | null, boolean | null]>([
    ["before the preferences are read", null, null],
    ["with tool work shown in full", themeWith({ executionDetails: "detailed", collapseDetails: false }), true],
    ["with details collapsed", themeWith({ executionDetails: "detailed", collapseDetails: true }), null],
    ["brief", themeWith({ executionDetails: "brief" }), null],
  ])("shows tool work %s as the Appearance setting says", async (_name, theme, open) => {
    const block = await show(theme);
    expect(block ? block.open : null).toBe(open);
  });
});

describe("ConversationCardsSlot", () => {
  it.each([
    ["an active colleague", "active", true],
    ["a deleted colleague", "archived", false],
  ])("shows the wait line and its Stop for %s only", async (_name, state, shown) => {
    const agents = [agent(AG, "Tavo", "main"), { ...agent(AG_2, "Mira"), state }];
    const model = new FakeConversationModel({ agents, conversation: conversation({ state: "running", runId: "run_1" }) }, AG_2);
    // The cards read the platform's permission tiers.
    Object.assign(model, { runtimePlatform: () => ({ writeProtection: "none", permissionTiers: ["controlled"] }), supportsRuntimeForm: () => true });
    rendered = await renderDom(
      <ConversationCardsSlot
        model={model as unknown as WorkspaceModel}
        view={model.view}
        disconnected={false}
        scope="s"
        openSettings={() => {}}
        showNotice={() => {}}
        follow={() => {}}
        focusComposer={() => {}}
      />,
    );
    expect(rendered.container.querySelector(".wait-line") !== null).toBe(shown);
    expect([...rendered.container.querySelectorAll("button")].some((button) => button.textContent === "Stop")).toBe(shown);
  });
});
