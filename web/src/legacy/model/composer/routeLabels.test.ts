import { describe, expect, it } from "vitest";
import { effortLabel } from "./runtimeTexts";
import { imageCapabilityLabel, newChatDefault, pillLabel, routeLabel, type OrganizationRoute, type ProviderConnection, type RouteContext } from "./routeLabels";

const provider = (id: string, active: boolean): ProviderConnection => ({
  id,
  label: `Key ${id}`,
  active,
  authenticated: true,
  provider: "openai",
  model: "gpt-5",
  baseURL: "",
  imageInput: "supported",
});
const organization = (id: string, active: boolean, spaceId = "org-a"): OrganizationRoute => ({
  id,
  label: `Org ${id}`,
  active,
  model: "gpt-5",
  availableModels: [],
  accessState: "valid",
  spaceId,
  tenantId: "",
  gatewayHost: "",
});
const context = (change: Partial<RouteContext>): RouteContext => ({
  catalogueProfileId: "",
  sessionProfileId: "",
  sessionSpaceId: "personal",
  activeSpaceId: "personal",
  providers: [provider("p1", true), provider("p2", false)],
  organizations: [organization("o1", false)],
  ...change,
});

describe("the route's name", () => {
  it.each([
    { change: { catalogueProfileId: "p2", sessionProfileId: "o1" }, en: "Key p2", zh: "Key p2" },
    { change: { sessionProfileId: "o1" }, en: "Org o1", zh: "Org o1" },
    { change: { sessionProfileId: "personal" }, en: "Personal", zh: "个人" },
    { change: { sessionProfileId: "gone" }, en: "gone", zh: "gone" },
    { change: {}, en: "Current route", zh: "当前连接" },
  ])("$change names $en", ({ change, en, zh }) => {
    expect([routeLabel("en", context(change)), routeLabel("zh", context(change))]).toEqual([en, zh]);
  });

  it.each([
    { change: { sessionProfileId: "p1", sessionSpaceId: "org-a" }, en: "Company data · Personal billing", zh: "公司数据 · 个人计费" },
    { change: { sessionProfileId: "o1", sessionSpaceId: "org-a" }, en: "Org o1", zh: "Org o1" },
    { change: { sessionProfileId: "p1" }, en: "Key p1", zh: "Key p1" },
  ])("the pill for $change reads $en", ({ change, en, zh }) => {
    expect([pillLabel("en", context(change)), pillLabel("zh", context(change))]).toEqual([en, zh]);
  });
});

describe("the default for new conversations", () => {
  it.each([
    { why: "an active organization of the active Space", change: { sessionProfileId: "p1", activeSpaceId: "org-a", organizations: [organization("o1", true)] }, expected: "organization:o1" },
    { why: "an active organization of another Space", change: { sessionProfileId: "p2", organizations: [organization("o1", true, "org-b")] }, expected: "personal:p1" },
    { why: "the route itself", change: { sessionProfileId: "o1", activeSpaceId: "org-a", organizations: [organization("o1", true)] }, expected: null },
    { why: "another active personal connection", change: { sessionProfileId: "p2" }, expected: "personal:p1" },
    { why: "the active personal connection is the route", change: { sessionProfileId: "p1" }, expected: null },
    { why: "personal connections in a company Space", change: { sessionProfileId: "p2", activeSpaceId: "org-a" }, expected: null },
  ])("$why: $expected", ({ change, expected }) => {
    const found = newChatDefault(context(change));
    expect(found ? `${found.kind}:${found.connection.id}` : null).toBe(expected);
  });
});

describe("effort and image labels", () => {
  it.each([
    ["", "Auto", "自动"],
    ["medium", "Balanced", "平衡"],
    ["high", "Deep", "深入"],
    ["xhigh", "Extra deep", "极深"],
    ["turbo", "turbo", "turbo"],
  ])("effort %j", (effort, en, zh) => {
    expect([effortLabel("en", effort), effortLabel("zh", effort)]).toEqual([en, zh]);
  });

  it.each([
    [{ image: { mode: "native" } }, "Native image input", "原生读取图片"],
    [{ image: { mode: "vision-sidecar", viaModel: "gpt-5" } }, "Vision-first via gpt-5", "先由 gpt-5 识别"],
    [{ image: { mode: "vision-sidecar" } }, "Vision-first via configured model", "先由 识图模型 识别"],
    [null, "Image capability unverified", "图片能力未验证"],
    [{ image: { mode: "unsupported" } }, "No image input", "不支持图片"],
  ])("image %j", (capabilities, en, zh) => {
    expect([imageCapabilityLabel("en", capabilities), imageCapabilityLabel("zh", capabilities)]).toEqual([en, zh]);
  });
});
