import { describe, expect, it } from "vitest";
import { collator, dateTimeFormat, listFormat, numberFormat, pluralRules } from "./intlFormats";

describe("locale services kept once built", () => {
  it("answers the same service for the same locale and options, another for different ones", () => {
    const clock = { hour: "2-digit", minute: "2-digit" } as const;
    expect(dateTimeFormat("en", clock)).toBe(dateTimeFormat("en", { ...clock }));
    expect(dateTimeFormat("en", clock)).not.toBe(dateTimeFormat("zh-Hans", clock));
    expect(dateTimeFormat("en", clock)).not.toBe(dateTimeFormat("en", { month: "numeric", day: "numeric" }));
    expect(collator("en")).toBe(collator("en"));
    expect(numberFormat("en")).not.toBe(numberFormat("en", { maximumFractionDigits: 0 }));
    expect(pluralRules("en", { type: "ordinal" })).not.toBe(pluralRules("en"));
    expect(listFormat("en", { type: "conjunction" })).toBe(listFormat("en", { type: "conjunction" }));
  });

  it("formats as a freshly built service does", () => {
    const moment = Date.UTC(2026, 11, 18, 9, 5);
    const options = { hour: "2-digit", minute: "2-digit", timeZone: "UTC" } as const;
    expect(dateTimeFormat("zh-Hans", options).format(moment)).toBe(new Intl.DateTimeFormat("zh-Hans", options).format(moment));
    expect(pluralRules("en").select(1)).toBe("one");
  });

  it("refuses a bad locale every time rather than keeping a failure", () => {
    expect(() => dateTimeFormat("not a locale!")).toThrow(RangeError);
    expect(() => dateTimeFormat("not a locale!")).toThrow(RangeError);
  });
});
