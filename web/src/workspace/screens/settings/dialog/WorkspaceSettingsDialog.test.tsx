// @vitest-environment jsdom
import { act } from "react";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { loadCatalogues } from "../../../../i18n/catalogues";
import { renderDom, settle, type Rendered } from "../../../../testing/renderDom";
import type { WorkspaceModel } from "../../../model/WorkspaceModel";
import { loadedModel } from "../../../testing/loadedModel";
import { view } from "../../../testing/workspaceRecords";
import { WorkspaceSettingsDialog } from "./WorkspaceSettingsDialog";

let rendered: Rendered | null = null;
beforeAll(() => loadCatalogues("en", ["ws", "vg", "common"]));
afterEach(async () => {
  await rendered?.unmount();
  rendered = null;
});

// The main model, whose settings session opens when `open` is called.
async function production() {
  const { model } = await loadedModel();
  const settings = await loadedModel();
  settings.client.handlers.set("workspace.select", () => view());
  let open: () => void = () => {};
  const session = new Promise<{ model: WorkspaceModel; close: () => void }>((resolve) => {
    open = () => resolve({ model: settings.model, close: () => {} });
  });
  vi.spyOn(model, "openSettingsSession").mockReturnValue(session);
  return { model, open };
}

async function show(model: WorkspaceModel, onClose: () => void) {
  rendered = await renderDom(
    <WorkspaceSettingsDialog
      model={model}
      view={model.getSnapshot()}
      disconnected={false}
      scope=""
      page="overview"
      root="/r"
      production
      onClose={onClose}
      createSkill={() => {}}
      device={{ theme: null, updates: null, info: null }}
    />,
  );
  return rendered.container.querySelector<HTMLElement>("[role=dialog]")!;
}

const press = (target: EventTarget, key: string, init: KeyboardEventInit = {}) =>
  act(async () => {
    target.dispatchEvent(new KeyboardEvent("keydown", { key, bubbles: true, cancelable: true, ...init }));
  });

describe("the settings dialog's focus and keys", () => {
  it("moves focus to the pages' first control once the session is ready, where Escape closes", async () => {
    const { model, open } = await production();
    const onClose = vi.fn();
    const dialog = await show(model, onClose);
    expect(dialog.contains(document.activeElement)).toBe(true);
    await act(async () => open());
    await settle();
    expect(dialog.querySelector(".settings-frame")).not.toBeNull();
    expect(document.activeElement).not.toBe(dialog);
    expect(dialog.contains(document.activeElement)).toBe(true);
    await press(document.activeElement!, "Escape");
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it.each([
    ["Escape", {}],
    ["Control and comma", { key: ",", ctrlKey: true }],
  ])("takes %s back from the page when focus fell out of the dialog", async (_, init) => {
    const { model, open } = await production();
    const onClose = vi.fn();
    const dialog = await show(model, onClose);
    await act(async () => open());
    await settle();
    (document.activeElement as HTMLElement).blur();
    expect(document.activeElement).toBe(document.body);
    await press(document.body, "Escape", init);
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(dialog.contains(document.activeElement)).toBe(true);
  });

  it("closes with Control and comma while the session is still opening", async () => {
    const { model } = await production();
    const onClose = vi.fn();
    await show(model, onClose);
    await press(document.activeElement!, ",", { ctrlKey: true });
    expect(onClose).toHaveBeenCalledTimes(1);
  });
});
