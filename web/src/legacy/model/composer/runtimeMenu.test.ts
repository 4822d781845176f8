import { describe, expect, it } from "vitest";
import type { ModelCatalogue } from "./modelCatalogue";
import type { OrganizationRoute, ProviderConnection, RouteContext } from "./routeLabels";
import { runtimeMenuView, type RuntimeMenuInput } from "./runtimeMenu";

const catalogue: ModelCatalogue = {
  current: "gpt-5",
  currentAvailable: true,
  effort: "medium",
  recommendedModel: "gpt-5",
  profileId: "key-a",
  capabilities: { image: { mode: "native" } },
  entries: [
    { id: "gpt-5", providerId: "openai", effortLevels: ["low", "medium", "high"], capabilities: { image: { mode: "native" } } },
    { id: "gpt-5-mini", providerId: "openai", effortLevels: [], capabilities: { image: { mode: "vision-sidecar", viaModel: "gpt-5" } } },
  ],
};
const provider = (id: string, change: Partial<ProviderConnection> = {}): ProviderConnection => ({
  id,
  label: `Key ${id}`,
  active: false,
  authenticated: true,
  provider: "openai",
  model: "gpt-5",
  baseURL: "",
  imageInput: "supported",
  ...change,
});
const organization: OrganizationRoute = {
  id: "northwind",
  label: "Northwind",
  active: false,
  model: "gpt-5",
  availableModels: ["gpt-5", "o-large"],
  accessState: "valid",
  spaceId: "personal",
  tenantId: "",
  gatewayHost: "gw.northwind.example",
};
const route: RouteContext = {
  catalogueProfileId: "key-a",
  sessionProfileId: "",
  sessionSpaceId: "personal",
  activeSpaceId: "personal",
  providers: [provider("key-a", { active: true }), provider("key-b"), provider("key-c", { authenticated: false })],
  organizations: [organization],
};
const input = (change: Partial<RuntimeMenuInput> = {}): RuntimeMenuInput => ({
  locale: "en",
  connectionMode: false,
  search: "",
  sessionModel: "gpt-5",
  sessionApproval: "",
  defaultApproval: "",
  sessionSource: "interactive",
  readOnly: false,
  busy: false,
  staged: null,
  catalogue,
  effortInForce: "medium",
  hasNativeImages: false,
  supportsApproval: true,
  route,
  companyAllowsPersonal: false,
  forking: false,
  ...change,
});

describe("the runtime menu", () => {
  it("marks the current model, offers its thinking levels and the other saved connections", () => {
    const view = runtimeMenuView(input());
    expect(view.models.map((row) => [row.id, row.mark, row.image])).toEqual([
      ["gpt-5", "✓", "Native image input"],
      ["gpt-5-mini", "", "Vision-first via gpt-5"],
    ]);
    expect(view.thinking?.options.map((option) => option.label)).toEqual(["Auto", "Low reasoning", "Balanced", "Deep"]);
    expect(view.permissions).toMatchObject({ value: "auto-edit", disabled: false });
    expect(view.personal.map((group) => [group.heading, group.sub, group.detail])).toEqual([["Personal · Key key-b", "openai", "Key key-b · Direct"]]);
    expect(view.organizations.map((group) => [group.heading, group.models])).toEqual([["Organization · Northwind", ["gpt-5", "o-large"]]]);
    expect([view.status, view.hint, view.empty]).toEqual([null, null, null]);
  });

  it("shows a staged choice as the next turn while a turn runs", () => {
    const view = runtimeMenuView(input({ busy: true, staged: { revision: 1, model: "gpt-5-mini", effort: "high" } }));
    expect(view.models.map((row) => [row.id, row.mark])).toEqual([
      ["gpt-5", "Current"],
      ["gpt-5-mini", "Next"],
    ]);
    expect(view.pill.marks).toEqual(["Next turn"]);
    expect(view.pill.title).toBe("Key key-a · gpt-5; the current turn stays unchanged and selections apply to the next turn");
    expect(view.hint).toBe("Next · gpt-5-mini · Thinking · Deep");
    expect(view.status).toBe("This turn continues with gpt-5; choices here apply to the next turn.");
    expect(view.permissions?.disabled).toBe(true);
    expect(view.thinking).toBeNull();
  });

  it.each([
    { why: "a model search", change: { search: "mini" }, models: ["gpt-5-mini"], organizationModels: [] as string[][] },
    { why: "an organization's model", change: { search: "o-large" }, models: [], organizationModels: [["o-large"]] },
    { why: "an organization's host", change: { search: "northwind.example" }, models: [], organizationModels: [["gpt-5", "o-large"]] },
  ])("filters by $why", ({ change, models, organizationModels }) => {
    const view = runtimeMenuView(input(change));
    expect(view.models.map((row) => row.id)).toEqual(models);
    expect(view.organizations.map((group) => group.models)).toEqual(organizationModels);
  });

  it("keeps images readable: non-native models and connections without image input are disabled", () => {
    const view = runtimeMenuView(input({ hasNativeImages: true, route: { ...route, providers: [provider("key-a"), provider("key-d", { imageInput: "unknown" })] } }));
    expect(view.models.map((row) => [row.id, row.disabled])).toEqual([
      ["gpt-5", false],
      ["gpt-5-mini", true],
    ]);
    expect(view.personal.map((group) => [group.action, group.disabled])).toEqual([["Image support required", true]]);
  });

  it("lists only managed connections in a company that keeps personal keys out, and says so", () => {
    const company = { ...route, sessionSpaceId: "org-n", activeSpaceId: "org-n", catalogueProfileId: "northwind", organizations: [{ ...organization, spaceId: "org-n", id: "other" }] };
    const view = runtimeMenuView(input({ route: company, connectionMode: true, locale: "zh" }));
    expect(view.personal).toEqual([]);
    expect(view.companyNote).toBe("该公司的管理员未允许使用成员个人 Key；这里只显示公司托管模型。");
    expect([view.head, view.models, view.organizations.length]).toEqual(["选择模型连接", [], 1]);
  });

  it("names the new-chat default beside the pinned route, and hides permissions for scheduled runs", () => {
    const pinned = { ...route, catalogueProfileId: "key-b" };
    const view = runtimeMenuView(input({ route: pinned, sessionSource: "cron" }));
    expect(view.pill.marks).toEqual(["Pinned here"]);
    expect(view.routeNotice).toBe(
      "This conversation stays on “Key key-b”; new conversations default to “Key key-a”. Choose a personal connection below; Tavo confirms before copying context to continue.",
    );
    expect(view.permissions).toBeNull();
  });

  it("says when nothing matches", () => {
    expect(runtimeMenuView(input({ search: "zzz" })).empty).toBe("No matching models");
    expect(runtimeMenuView(input({ search: "zzz", connectionMode: true })).empty).toBe(
      "No other matching saved connections. Manage the current connection or add another.",
    );
  });
});
