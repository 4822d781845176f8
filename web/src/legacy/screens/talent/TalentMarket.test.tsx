// @vitest-environment happy-dom
import { act } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { renderDom, settle, type Rendered } from "../../../testing/renderDom";
import TalentMarket, { type TalentMarketProps } from "./TalentMarket";

let rendered: Rendered | null = null;
afterEach(async () => {
  await rendered?.unmount();
  rendered = null;
  document.body.replaceChildren();
});

async function open(props: Partial<TalentMarketProps> = {}) {
  const handlers = { onClose: vi.fn(), onCustomHire: vi.fn(), onHire: vi.fn() };
  rendered = await renderDom(<TalentMarket locale="en" hiredBlueprintIds={[]} {...handlers} {...props} />);
  return handlers;
}

const root = () => rendered!.container;
const cards = () => root().querySelectorAll(".talent-card").length;
const more = () => root().querySelector(".talent-more")?.textContent ?? null;
const click = (element: Element) => act(async () => void (element as HTMLElement).click());
const escape = () => act(async () => void document.dispatchEvent(new KeyboardEvent("keydown", { key: "Escape", bubbles: true, cancelable: true })));

async function type(text: string) {
  const input = root().querySelector<HTMLInputElement>(".talent-search input")!;
  await act(async () => {
    const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value")!.set!;
    setter.call(input, text);
    input.dispatchEvent(new Event("input", { bubbles: true }));
  });
  await settle();
}

describe("TalentMarket paging", () => {
  it("shows 48, adds 48 per Load more, and starts again on a new query or department", async () => {
    await open();
    expect(cards()).toBe(48);
    expect(more()).toBe("Load more 260 remaining");
    await click(root().querySelector(".talent-more")!);
    expect([cards(), more()]).toEqual([96, "Load more 212 remaining"]);
    await type("a");
    expect(cards()).toBe(48);
    await click(root().querySelector(".talent-more")!);
    await click(root().querySelector("[data-department=engineering]")!);
    expect([cards(), more()]).toEqual([48, "Load more 17 remaining"]);
  });
});

describe("TalentMarket dismissal", () => {
  it("Escape closes the dossier first, then the market, and gives focus back to the card", async () => {
    const { onClose } = await open();
    const card = root().querySelector<HTMLButtonElement>(".talent-card")!;
    await click(card);
    expect(root().querySelector(".talent-dossier")).not.toBeNull();
    expect(root().querySelector(".talent-catalogue")!.hasAttribute("inert")).toBe(true);
    await escape();
    expect(root().querySelector(".talent-dossier")).toBeNull();
    expect(document.activeElement).toBe(card);
    expect(onClose).not.toHaveBeenCalled();
    await escape();
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it("ignores Escape and the backdrop while suspended, and is inert to everything", async () => {
    const { onClose } = await open({ suspended: true });
    await escape();
    await act(async () => void root().querySelector(".talent-market-backdrop")!.dispatchEvent(new MouseEvent("mousedown", { bubbles: true })));
    expect(onClose).not.toHaveBeenCalled();
    const backdrop = root().querySelector(".talent-market-backdrop")!;
    expect([backdrop.hasAttribute("inert"), backdrop.getAttribute("aria-hidden")]).toEqual([true, "true"]);
  });

  it("a hired blueprint reads Hired and cannot be hired again", async () => {
    const { onHire } = await open({ hiredBlueprintIds: ["agency-agents/engineering/frontend-developer"] });
    const card = root().querySelector<HTMLButtonElement>(".talent-card")!;
    expect(card.querySelector(".talent-card-footer")!.textContent).toBe("Hired · View details");
    await click(card);
    const hire = root().querySelector<HTMLButtonElement>(".talent-hire")!;
    expect([hire.textContent, hire.disabled, root().querySelector(".talent-stamp")!.textContent]).toEqual(["Already on your team", true, "HIRED"]);
    await click(hire);
    expect(onHire).not.toHaveBeenCalled();
  });
});
