import { describe, expect, it } from "vitest";
import { isDirty, localErrorWording, readDecisionSettings, redact, removePayload, savePayload, testPayload, testSummary, type GuardFields } from "./actionGuard";

const settings = readDecisionSettings({
  engine: "typesafe",
  mode: "advisory",
  model: "jev-1",
  baseURL: "https://guard.example/v1",
  credential: "stored",
  engineEditable: true,
  modeEditable: true,
  modelEditable: true,
  baseURLEditable: true,
  credentialEditable: true,
})!;
const fields: GuardFields = { engine: "typesafe", mode: "advisory", model: "jev-1", endpoint: "https://guard.example/v1", key: "" };

describe("Action Guard's rules", () => {
  it.each([
    ["unchanged fields", {}, false],
    ["a trailing slash and blanks on the endpoint", { endpoint: " https://guard.example/v1/ " }, false],
    ["blanks around the model", { model: " jev-1 " }, false],
    ["another model", { model: "jev-2" }, true],
    ["another mode", { mode: "enforce" }, true],
    ["a typed key", { key: "ts-new" }, true],
    ["a typed key in local mode", { engine: "zeda-mlx", mode: "advisory", key: "ts-new" }, true],
    ["blanks typed as a key", { key: "   " }, false],
  ])("%s dirty: %s", (_name, change, dirty) => {
    expect(isDirty(settings, { ...fields, ...change })).toBe(dirty);
  });

  it("sends the typed key only outside local mode, and removal only what the engine holds", () => {
    const edited = { ...fields, model: " jev-2 ", endpoint: " https://other.example/ ", key: " ts-typed " };
    expect(savePayload(edited)).toEqual({ engine: "typesafe", mode: "advisory", model: "jev-2", baseURL: "https://other.example/", apiKey: "ts-typed" });
    expect(savePayload({ ...edited, engine: "zeda-mlx" })).not.toHaveProperty("apiKey");
    expect(removePayload(settings)).toEqual({ engine: "typesafe", mode: "advisory", model: "jev-1", baseURL: "https://guard.example/v1", clearApiKey: true });
    expect(testPayload(edited)).toEqual({ engine: "typesafe", model: "jev-2", baseURL: "https://other.example/", apiKey: "ts-typed" });
    expect(testPayload({ ...edited, engine: "zeda-mlx" })).toEqual({ engine: "zeda-mlx" });
  });

  it.each([
    [{ ok: true, model: "jev-1", decision: "allow", confidence: 0.834, elapsedMs: 120 }, "jev-1 · allow · 83% · 120 ms"],
    [{ ok: true, confidence: 0.5 }, "jev-fallback · review · 50%"],
  ])("summarises the test answer %j", (answer, text) => {
    expect(testSummary(answer, "jev-fallback")).toBe(text);
  });

  it("replaces every copy of a typed key", () => {
    expect(redact("key ts-abc refused (ts-abc)", "ts-abc")).toBe("key [redacted] refused ([redacted])");
    expect(redact("no key here", undefined)).toBe("no key here");
  });

  it.each([
    ["question_budget_exceeded", "输入超过 Zeda 的 1,024 token 预算，已拒绝判断；不会截断内容后继续执行。"],
    ["checkpoint could not be verified", "本地运行环境或模型校验失败，请重新准备本地引擎。"],
    ["Zeda preparation failed", "准备失败，请检查本机 Python 3.11+ 或 uv，以及 PyPI、Hugging Face 的网络连接，然后重试。"],
    ["Prepare the local Zeda engine first", "请先准备本地引擎，完成后再测试。"],
    ["judgment timed out", "本地判断已取消或超时，未使用此次结果。"],
    ["something else", "something else"],
  ])("words %s in Chinese", (message, zh) => {
    expect(localErrorWording(message, "zh")).toBe(zh);
    expect(localErrorWording(message, "en")).toBe(message);
  });
});
