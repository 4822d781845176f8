// @vitest-environment happy-dom
import { afterEach, beforeAll, describe, expect, it } from "vitest";
import { renderDom, type Rendered } from "../testing/renderDom";
import { loadCatalogues } from "./catalogues";
import { TranslationProvider, useT } from "./TranslationContext";

function Widget() {
  const { t, locale, phrase } = useT();
  return (
    <p>
      {locale} · {t("ws.composer.send")} · {phrase("open")}
    </p>
  );
}

let rendered: Rendered | null = null;
beforeAll(() => Promise.all([loadCatalogues("en", ["ws"]), loadCatalogues("zh-Hans", ["ws"])]));
afterEach(async () => {
  await rendered?.unmount();
  rendered = null;
});

describe("the translation context", () => {
  it("gives a widget the provider's language, translator and phrases", async () => {
    rendered = await renderDom(<Widget />, { locale: "zh-Hans" });
    expect(rendered.container.textContent).toBe("zh-Hans · 发送消息 · 打开");
  });

  it("lets an inner provider speak another language than the outer one", async () => {
    rendered = await renderDom(
      <TranslationProvider locale="en">
        <Widget />
      </TranslationProvider>,
      { locale: "zh-Hans" },
    );
    expect(rendered.container.textContent).toBe("en · Send message · Open");
  });
});
