// @vitest-environment happy-dom
import { cleanup, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { loadCatalogues } from "../../../../i18n/catalogues";
import { settle } from "../../../../testing/renderDom";
import { WorkspaceRequestError } from "../../../core/requestError";
import type { RuntimeProxySettings } from "../../../core/runtimeRecords";
import type { WorkspaceModel } from "../../../model/WorkspaceModel";
import { RuntimeProxyForm } from "./RuntimeProxyForm";

const user = userEvent.setup();
const saved = (proxyUrl: string | null, revision = 1): RuntimeProxySettings => ({
  workspaceId: "ws_a",
  resourceGeneration: "g1",
  revision,
  readOnly: false,
  proxyUrl,
});
const refusal = new WorkspaceRequestError(
  { code: -32000, messageKey: "core.error.state_changed", params: {}, publicCode: "state_changed", technicalDetail: "" },
  "refused",
);

beforeAll(() => loadCatalogues("en", ["ws"]));
afterEach(cleanup);

async function open(save: (url: string) => Promise<RuntimeProxySettings>) {
  const model = {
    runtimeProxy: vi.fn(async () => saved("http://127.0.0.1:8080")),
    saveRuntimeProxy: vi.fn(save),
  };
  const onDirty = vi.fn();
  render(
    <RuntimeProxyForm model={model as unknown as WorkspaceModel} workspaceId="ws_a" generation="g1" onDirty={onDirty} />,
  );
  await settle();
  return { model, onDirty, field: screen.getByLabelText<HTMLInputElement>("Proxy address"), save: screen.getByRole("button", { name: "Save runtime proxy" }) };
}

describe("RuntimeProxyForm", () => {
  it("refuses an address with credentials before sending, and marks the draft", async () => {
    const { model, onDirty, field, save } = await open(async () => saved(null));
    await user.clear(field);
    await user.type(field, "http://me:pw@proxy.test");
    expect(onDirty).toHaveBeenLastCalledWith(true);
    await user.click(save);
    expect(screen.getByRole("alert").textContent).toBe("Enter an HTTP or HTTPS proxy address without credentials, a path, query or fragment.");
    expect(model.saveRuntimeProxy).not.toHaveBeenCalled();
  });

  it("keeps the form disabled after an open outcome until the settings are read again", async () => {
    const { model, field, save } = await open(async () => {
      throw new Error("socket closed");
    });
    await user.clear(field);
    await user.type(field, "http://127.0.0.1:9000/");
    await user.click(save);
    await settle();
    expect(model.saveRuntimeProxy).toHaveBeenCalledWith("http://127.0.0.1:9000", 1, "ws_a", "g1");
    expect(screen.getByRole("alert").textContent).toContain("Saving is not yet confirmed");
    expect(field.disabled).toBe(true);
    await user.click(screen.getByRole("button", { name: "Reload saved settings" }));
    await settle();
    expect(field.disabled).toBe(false);
    expect(field.value).toBe("http://127.0.0.1:8080");
    expect(model.saveRuntimeProxy).toHaveBeenCalledTimes(1);
  });

  it("shows a refusal's own reason and leaves the form usable", async () => {
    const { field, save } = await open(async () => {
      throw refusal;
    });
    await user.click(save);
    await settle();
    expect(screen.getByRole("alert").textContent).not.toContain("not yet confirmed");
    expect(field.disabled).toBe(false);
  });

  it("clears with null and reports the draft gone", async () => {
    const { model, onDirty } = await open(async () => saved(null, 2));
    await user.click(screen.getByRole("button", { name: "Use inherited environment" }));
    await settle();
    expect(model.saveRuntimeProxy).toHaveBeenCalledWith("", 1, "ws_a", "g1");
    expect(screen.getByRole("status").textContent).toContain("Saved.");
    expect(onDirty).toHaveBeenLastCalledWith(false);
  });
});
