import { describe, expect, it } from "vitest";
import {
  CROSS_PROFILE_FORK,
  SPACE_ROUTE,
  organizationCopyConfirmation,
  organizationCopyRefusal,
  personalCopyConfirmation,
  personalCopyRefusal,
  type PersonalCopySource,
} from "./copyRules";
import type { OrganizationRoute, ProviderConnection } from "./routeLabels";

const organization: OrganizationRoute = {
  id: "northwind",
  label: "Northwind Research",
  active: false,
  model: "gpt-5",
  availableModels: ["gpt-5"],
  accessState: "valid",
  spaceId: "org-northwind",
  tenantId: "northwind",
  gatewayHost: "gateway.northwind.example",
};
const personal: ProviderConnection = {
  id: "work-key",
  label: "Work key",
  active: false,
  authenticated: true,
  provider: "openai",
  model: "gpt-5-mini",
  baseURL: "",
  imageInput: "supported",
};
const allFeatures = new Set([CROSS_PROFILE_FORK, SPACE_ROUTE]);
const source = { spaceId: "org-northwind", features: allFeatures, busy: false, hasNativeImages: false, draftHasContent: false };
const personalSource: PersonalCopySource = { ...source, spaceId: "personal", company: null, switchLocked: false, environmentOverride: false };
const companySource: PersonalCopySource = { ...personalSource, spaceId: "org-northwind", company: { name: "Northwind", personalModelConnections: "allowed" } };

describe("copying onto an organization connection", () => {
  it.each([
    { why: "another Space", change: { spaceId: "personal" }, model: "gpt-5", key: "crossSpace" },
    { why: "no cross-connection copies", change: { features: new Set<string>() }, model: "gpt-5", key: "updateForFork" },
    { why: "a running turn", change: { busy: true }, model: "gpt-5", key: "busy" },
    { why: "a model the connection does not authorize", change: {}, model: "gpt-5-mini", key: "notAuthorized" },
    { why: "nothing in the way", change: {}, model: "gpt-5", key: null },
  ])("$why: $key", ({ change, model, key }) => {
    expect(organizationCopyRefusal(organization, model, { ...source, ...change })?.key ?? null).toBe(key);
  });

  it("falls back to the connection's Space by tenant, then by profile", () => {
    const byTenant = { ...organization, spaceId: "" };
    expect(organizationCopyRefusal(byTenant, "gpt-5", { ...source, spaceId: "org:northwind" })).toBeNull();
    const byProfile = { ...organization, spaceId: "", tenantId: "", availableModels: [] };
    expect(organizationCopyRefusal(byProfile, "gpt-5", { ...source, spaceId: "org-profile:northwind" })).toBeNull();
  });

  it("names the refused model and the connection, and tells a busy turn in the transcript", () => {
    expect(organizationCopyRefusal(organization, "gpt-5-mini", source)).toEqual({
      key: "notAuthorized",
      values: { label: "Northwind Research", model: "gpt-5-mini" },
      shownAs: "error",
    });
    expect(organizationCopyRefusal(organization, "gpt-5", { ...source, busy: true })?.shownAs).toBe("notice");
  });
});

describe("copying onto a personal connection", () => {
  it.each([
    { why: "a company without personal keys", source: { ...companySource, company: { name: "N", personalModelConnections: "blocked" } }, key: "personalKeysBlocked" },
    { why: "no cross-connection copies", source: { ...personalSource, features: new Set<string>() }, key: "updateForFork" },
    { why: "a company Space without separate routes", source: { ...companySource, features: new Set([CROSS_PROFILE_FORK]) }, key: "updateForSpaceRoute" },
    { why: "a running turn", source: { ...personalSource, busy: true }, key: "busy" },
    { why: "a pinned route in the personal Space", source: { ...personalSource, switchLocked: true }, key: "pinned" },
    { why: "a route pinned by the environment in a company", source: { ...companySource, environmentOverride: true }, key: "pinned" },
    { why: "a company Space's own lock", source: { ...companySource, switchLocked: true }, key: null },
    { why: "an unauthenticated connection", source: personalSource, connection: { authenticated: false }, key: "unauthenticated" },
    { why: "native images and unconfirmed image input", source: { ...personalSource, hasNativeImages: true }, connection: { imageInput: "unknown" }, key: "nativeImages" },
    { why: "native images and confirmed image input", source: { ...personalSource, hasNativeImages: true }, key: null },
  ])("$why: $key", ({ source: given, connection, key }) => {
    expect(personalCopyRefusal({ ...personal, ...connection }, given)?.key ?? null).toBe(key);
  });
});

describe("the copy confirmations", () => {
  it.each([
    {
      locale: "en" as const,
      draft: true,
      text: [
        "Copy this conversation and continue with “Northwind Research · gpt-5”?",
        "Conversation content, task state, and attachment references will be copied into a new conversation.",
        "The copied context reaches that organization connection only after your next Send.",
        "The original conversation stays on its original connection and is not changed.",
        "After a successful copy, this connection also becomes the default for new conversations.",
        "Your unsent text and attachments also move to the new draft, but are not sent automatically.",
      ],
    },
    {
      locale: "zh" as const,
      draft: false,
      text: [
        "要使用“Northwind Research · gpt-5”复制当前对话并继续吗？",
        "当前对话内容、任务状态和附件引用会复制到新对话。",
        "只有你下一次发送时才会作为上下文交给该企业连接。",
        "原对话仍留在原连接且不会被修改。",
        "复制成功后，此连接也将作为新对话的默认连接。",
        "新对话会绑定该企业连接，但不会自动发送任何内容。",
      ],
    },
  ])("for an organization in $locale", ({ locale, draft, text }) => {
    expect(organizationCopyConfirmation(locale, organization, "gpt-5", draft)).toBe(text.join("\n\n"));
  });

  it.each([
    {
      locale: "en" as const,
      source: { ...companySource, company: { name: "", personalModelConnections: "allowed" } },
      first: "Use personal connection “Work key · gpt-5-mini” inside “this company”?",
      last: "The new conversation only binds this personal connection and sends nothing automatically.",
      count: 5,
    },
    {
      locale: "zh" as const,
      source: { ...companySource, draftHasContent: true },
      first: "要在“Northwind”空间中改用个人连接“Work key · gpt-5-mini”吗？",
      last: "当前未发送的文字和附件会移动到新对话，但不会自动发送。",
      count: 5,
    },
    {
      locale: "en" as const,
      source: personalSource,
      first: "Copy this conversation and continue with “Work key · gpt-5-mini”?",
      last: "The new conversation is pinned to that personal connection and sends nothing automatically.",
      count: 6,
    },
    {
      locale: "zh" as const,
      source: { ...personalSource, draftHasContent: true },
      first: "要使用“Work key · gpt-5-mini”复制当前对话并继续吗？",
      last: "当前未发送的文字和附件也会移动到新对话，但不会自动发送。",
      count: 6,
    },
  ])("for a personal connection in $locale from $source.spaceId", ({ locale, source: given, first, last, count }) => {
    const parts = personalCopyConfirmation(locale, personal, given).split("\n\n");
    expect([parts[0], parts.at(-1), parts.length]).toEqual([first, last, count]);
  });
});
