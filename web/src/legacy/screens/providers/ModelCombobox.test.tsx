// @vitest-environment happy-dom
import { act } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { renderDom, type Rendered } from "../../../testing/renderDom";
import { ModelCombobox } from "./ModelCombobox";

let rendered: Rendered | null = null;
afterEach(async () => {
  await rendered?.unmount();
  rendered = null;
});

const LABELS = { search: "Search", custom: "Use custom model ID", customBadge: "CUSTOM", noMatches: "No match", current: "current", check: "✓" };

async function picker(allowCustom = true) {
  const onChange = vi.fn();
  rendered = await renderDom(
    <ModelCombobox value="b" options={["a", "b", "c"]} allowCustom={allowCustom} labels={LABELS} formatOption={(id) => `Model ${id.toUpperCase()}`} describeOption={() => ""} onChange={onChange} />,
  );
  const field = rendered.container.querySelector("input")!;
  await act(async () => field.focus());
  return { field, onChange };
}

const press = (field: HTMLInputElement, key: string) => act(async () => void field.dispatchEvent(new KeyboardEvent("keydown", { key, bubbles: true })));

describe("the model picker's keys", () => {
  it.each([
    [["ArrowDown", "Enter"], "a"],
    [["ArrowUp", "Enter"], "c"],
    [["ArrowDown", "ArrowDown", "ArrowDown", "ArrowDown", "Enter"], "a"],
  ])("%j picks %s", async (keys, picked) => {
    const { field, onChange } = await picker();
    for (const key of keys) await press(field, key);
    expect(onChange).toHaveBeenLastCalledWith(picked);
  });

  it("shows the display name while closed and the raw id once focused", async () => {
    const { field } = await picker();
    expect(field.value).toBe("b");
    await act(async () => field.blur());
    expect(field.value).toBe("Model B");
  });

  it("Escape restores the value and closes the list", async () => {
    const { field } = await picker(false);
    await act(async () => {
      const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value")!.set!;
      setter.call(field, "zz");
      field.dispatchEvent(new Event("input", { bubbles: true }));
    });
    expect(document.querySelector("[role=listbox]")?.textContent).toBe("No match");
    await press(field, "Escape");
    expect(document.querySelector("[role=listbox]")).toBeNull();
    expect(field.value).toBe("Model B");
  });
});
