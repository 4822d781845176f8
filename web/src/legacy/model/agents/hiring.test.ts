import { describe, expect, it } from "vitest";
import { canHire, defaultRuntime, hireRequest, portraitRef, previewName, usernameSlug, type HireForm } from "./hiring";

describe("usernameSlug", () => {
  it.each([
    ["  Product Designer!!  ", "product-designer"],
    ["data.eng_2", "data.eng_2"],
    ["--Ops--", "ops"],
    ["设计师 Li", "li"],
    ["!!!", ""],
    ["a".repeat(80), "a".repeat(64)],
  ])("%j becomes %j", (input, slug) => {
    expect(usernameSlug(input)).toBe(slug);
  });

  it("names the preview portrait even before a username is typed", () => {
    expect(portraitRef("")).toBe("global:new-agent");
    expect(previewName("", "data.eng_x", "New Agent")).toBe("data eng x");
    expect(previewName("", "", "New Agent")).toBe("New Agent");
  });
});

const form: HireForm = {
  username: "  Product Designer!!  ",
  displayName: " Mira ",
  title: " Designer ",
  bio: "",
  traits: "a，b、c, d,e,f,g",
  emoji: "✦",
  character: " Specialist ",
  accent: "#4f9c8f",
  brief: "  Draw icons.  ",
  runtimeId: "pi",
};

describe("hireRequest", () => {
  const options = [
    { id: "pi", available: true },
    { id: "tavo", available: false },
  ];
  it("sends the slug, the trimmed profile with six traits and the runtime", () => {
    expect(hireRequest(form, options)).toEqual({
      id: "product-designer",
      description: "Designer",
      instructions: "Draw icons.",
      runtimeId: "pi",
      profile: { displayName: "Mira", title: "Designer", emoji: "✦", accent: "#4f9c8f", character: "specialist", traits: ["a", "b", "c", "d", "e", "f"] },
    });
  });

  it("counts three traits split at full-width and ideographic commas", () => {
    expect(hireRequest({ ...form, traits: "a，b、c" }, []).profile.traits).toEqual(["a", "b", "c"]);
  });

  it("leaves the runtime out when the engine offers none", () => {
    expect(hireRequest(form, [])).not.toHaveProperty("runtimeId");
  });

  it.each([
    ["a ready form", form, options, false, true],
    ["while saving", form, options, true, false],
    ["an unavailable runtime", { ...form, runtimeId: "tavo" }, options, false, false],
    ["no options at all", { ...form, runtimeId: null }, [], false, true],
    ["an empty slug", { ...form, username: "!!" }, options, false, false],
    ["an empty display name", { ...form, displayName: "  " }, options, false, false],
  ])("can hire with %s: %s", (_, given, offered, saving, expected) => {
    expect(canHire(given, offered, saving)).toBe(expected);
  });

  it("starts with pi, else tavo, when available", () => {
    expect(defaultRuntime(options)).toBe("pi");
    expect(defaultRuntime([{ id: "tavo", available: true }, { id: "pi", available: false }])).toBe("tavo");
    expect(defaultRuntime([{ id: "codex", available: true }], "codex")).toBe("codex");
    expect(defaultRuntime([])).toBeNull();
  });
});
