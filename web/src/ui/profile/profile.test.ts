import { beforeAll, describe, expect, it } from "vitest";
import { loadCatalogues } from "../../i18n/catalogues";
import { readAvatarFile, sniffImageType } from "./avatarFile";
import { hostLoginOnlyRuntimes, isExpansionRuntime, runtimeChangeRequest, runtimeDisplayName, runtimeInstallGuide, runtimeOffersEffort } from "./runtimes";

const PNG_HEAD = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
const file = (type: string, bytes: number[] | Uint8Array, failRead = false) => ({
  type,
  size: bytes.length,
  arrayBuffer: async () => {
    if (failRead) throw new Error("gone");
    return new Uint8Array(bytes).buffer;
  },
});

describe("avatar files", () => {
  it.each([
    ["a PNG", "image/png", PNG_HEAD, "data:image/png;base64,"],
    ["a JPEG", "image/jpeg", [0xff, 0xd8, 0xff, 0xe0], "data:image/jpeg;base64,"],
    ["a GIF", "image/gif", [...Buffer.from("GIF89a")], "data:image/gif;base64,"],
    ["a WebP", "image/webp", [...Buffer.from("RIFF"), 0, 0, 0, 0, ...Buffer.from("WEBP")], "data:image/webp;base64,"],
  ])("accepts %s, typed by its content", async (_name, type, bytes, prefix) => {
    const outcome = await readAvatarFile(file(type, bytes));
    expect("dataUrl" in outcome && outcome.dataUrl.startsWith(prefix)).toBe(true);
  });

  it.each([
    ["an SVG", file("image/svg+xml", [...Buffer.from("<svg/>")]), "type"],
    ["a script named as a PNG", file("image/png", [...Buffer.from("<script>")]), "type"],
    ["a JPEG that is really a PNG", file("image/jpeg", PNG_HEAD), undefined],
    ["a file over 128 KB", file("image/png", new Uint8Array(131_073)), "size"],
    ["a file that cannot be read", file("image/png", PNG_HEAD, true), "read"],
  ])("handles %s", async (_name, candidate, problem) => {
    const outcome = await readAvatarFile(candidate);
    if (problem === undefined) expect("dataUrl" in outcome && outcome.dataUrl.startsWith("data:image/png;")).toBe(true);
    else expect(outcome).toEqual({ problem });
  });

  it("knows each image type by its first bytes", () => {
    expect(sniffImageType(new Uint8Array(PNG_HEAD))).toBe("image/png");
    expect(sniffImageType(new Uint8Array([1, 2, 3]))).toBeNull();
  });
});

describe("runtime functions", () => {
  beforeAll(async () => {
    await loadCatalogues("en", ["ws"]);
    await loadCatalogues("zh-Hans", ["ws"]);
  });

  it("names engines, the two built-in ones in the interface language", () => {
    expect(runtimeDisplayName("claude", "en")).toBe("Claude Code");
    expect(runtimeDisplayName("pi", "en")).toBe("Pi · built-in");
    expect(runtimeDisplayName("tavo", "fr")).toBe(runtimeDisplayName("tavo", "zh-Hans"));
    expect(runtimeDisplayName("other", "en")).toBeUndefined();
  });

  it("offers effort and guides by engine group", () => {
    expect([runtimeOffersEffort("gemini", ["high"]), runtimeOffersEffort("cursor", []), runtimeOffersEffort("cursor", ["low"]), runtimeOffersEffort("codex", undefined)]).toEqual([false, false, true, true]);
    expect(isExpansionRuntime("grok")).toBe(true);
    expect(hostLoginOnlyRuntimes).toContain("opencode");
    expect(runtimeInstallGuide("copilot")).toMatch(/^https:\/\//);
    expect(runtimeInstallGuide("codex")).toBeNull();
  });

  const agent = {
    ref: "ada",
    owner: "personal",
    spaceId: "personal",
    allowedActions: ["edit_profile"],
    revision: "r3",
    runtime: { version: 1, runtimeId: "codex", revision: 4, spaceId: "personal", agentRef: "ada" },
  };
  const options = [
    { id: "codex", available: true },
    { id: "claude", available: true },
    { id: "gemini", available: false, reason: "not_installed" },
  ];

  it.each([
    ["an allowed change", agent, "claude", { ref: "ada", runtimeId: "claude", expectedRevision: 4, expectedAgentRevision: "r3" }],
    ["an organisation's agent", { ...agent, owner: "organization" }, "claude", null],
    ["a runtime record of another version", { ...agent, runtime: { ...agent.runtime, version: 2 } }, "claude", null],
    ["an unavailable target", agent, "gemini", null],
    ["the engine already in use", agent, "codex", null],
    ["an agent that may not edit its profile", { ...agent, allowedActions: [] }, "claude", null],
  ])("gives %s the request %j", (_name, candidate, target, request) => {
    expect(runtimeChangeRequest(candidate, target, options)).toEqual(request);
  });
});
