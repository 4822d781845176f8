// @vitest-environment happy-dom
import { describe, expect, it } from "vitest";
import { LegacyWindowModel } from "./LegacyWindowModel";

const model = () => new LegacyWindowModel({ locale: "en", setBadge: async () => undefined });

describe("asks for the model connections page", () => {
  it("opens on a named connection, each ask a new request, and forgets it on leaving the page", () => {
    const window = model();
    window.selectSection("lang");
    window.openConnectionSettings("deepseek-work");
    expect(window.getSnapshot().settings).toMatchObject({ open: true, section: "providers", providerFocus: { connection: { profileId: "deepseek-work", request: 1 } } });
    window.openConnectionSettings("deepseek-work");
    expect(window.getSnapshot().settings.providerFocus.connection).toEqual({ profileId: "deepseek-work", request: 2 });
    window.selectSection("security");
    expect(window.getSnapshot().settings.providerFocus.connection).toBeNull();
    window.openConnectionSettings(null);
    expect(window.getSnapshot().settings.providerFocus.connection).toBeNull();
  });

  it("counts asks for the vision block and the enrolment form", () => {
    const window = model();
    window.openVisionSettings();
    window.openEnrollment();
    window.openEnrollment();
    expect(window.getSnapshot().settings).toMatchObject({ open: true, section: "providers", providerFocus: { visionRequest: 1, enrollmentRequest: 2 } });
  });
});
