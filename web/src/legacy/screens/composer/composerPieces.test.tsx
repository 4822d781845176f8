// @vitest-environment happy-dom
import { act } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { renderDom, settle, type Rendered } from "../../../testing/renderDom";
import { COLLEAGUE_OWNER_FEATURE } from "../../model/composer/colleagueSchedules";
import { MentionList } from "../../model/composer/mentions";
import type { OrganizationRoute } from "../../model/composer/routeLabels";
import type { RuntimeMenuView } from "../../model/composer/runtimeMenu";
import { ScheduleDrafts } from "../../model/composer/scheduleDrafts";
import { ComposerWarnings } from "./ComposerWarnings";
import { handleMentionKey } from "./MentionPicker";
import { RuntimeMenu } from "./RuntimeMenu";
import { ScheduleConfirmCard } from "./ScheduleConfirmCard";

let rendered: Rendered | null = null;
afterEach(async () => {
  await rendered?.unmount();
  rendered = null;
});

const click = (element: Element | null | undefined) => act(async () => void (element as HTMLElement).click());
const buttons = () => [...document.querySelectorAll("button")];
const button = (name: string) => buttons().find((each) => each.textContent?.includes(name) || each.getAttribute("aria-label") === name);

const organization: OrganizationRoute = {
  id: "northwind",
  label: "Northwind",
  active: false,
  model: "gpt-5",
  availableModels: ["gpt-5"],
  accessState: "valid",
  spaceId: "personal",
  tenantId: "",
  gatewayHost: "",
};
const view: RuntimeMenuView = {
  pill: { label: "Runtime", ariaLabel: "Open runtime settings for this conversation", title: "Key · gpt-5", marks: ["Next turn"] },
  hint: "Next · gpt-5-mini · Thinking · Auto",
  head: "Runtime settings",
  scope: "scope",
  permissionsLabel: "Permissions",
  thinkingLabel: "Thinking",
  permissions: { value: "auto-edit", disabled: false, options: [{ value: "suggest", label: "Ask" }, { value: "auto-edit", label: "Auto edit" }] },
  thinking: null,
  status: null,
  routeNotice: null,
  companyNote: null,
  searchPlaceholder: "Search models or providers",
  models: [{ id: "gpt-5-mini", provider: "openai", image: "Vision-first via gpt-5", mark: "Next", disabled: false }],
  personal: [],
  organizations: [{ connection: organization, heading: "Organization · Northwind", sub: "", models: ["gpt-5"], detail: "Northwind · Managed", action: "Copy & continue", disabled: false }],
  empty: null,
  manage: "Manage models and connections…",
};

describe("the runtime menu", () => {
  it("opens from the pill and hands each choice to its action", async () => {
    const actions = { onModel: vi.fn(), onCopyOrganization: vi.fn(), onPermission: vi.fn(), onManage: vi.fn(), onOpenChange: vi.fn() };
    rendered = await renderDom(
      <RuntimeMenu view={view} open search="" onSearch={() => {}} onThinking={() => {}} onCopyPersonal={() => {}} {...actions} />,
    );
    expect(document.querySelector(".runtime-pill")?.textContent).toBe("RuntimeNext turn");
    await click(document.querySelector('.runtime-row[data-model="gpt-5-mini"]'));
    await click(document.querySelector('.runtime-group .runtime-row[data-model="gpt-5"]'));
    await click(button("Manage models and connections…"));
    await act(async () => {
      const select = document.querySelector("select")!;
      select.value = "suggest";
      select.dispatchEvent(new Event("change", { bubbles: true }));
    });
    expect(actions.onModel).toHaveBeenCalledWith("gpt-5-mini");
    expect(actions.onCopyOrganization).toHaveBeenCalledWith(organization, "gpt-5");
    expect(actions.onPermission).toHaveBeenCalledWith("suggest");
    expect(actions.onManage).toHaveBeenCalledOnce();
    await act(async () => void document.querySelector(".runtime-popover")!.dispatchEvent(new KeyboardEvent("keydown", { key: "Escape", bubbles: true })));
    expect(actions.onOpenChange).toHaveBeenCalledWith(false);
  });
});

describe("the schedule card", () => {
  it("creates the schedule, or gives the instruction back", async () => {
    const calls: string[] = [];
    const drafts = new ScheduleDrafts({
      client: () => ({
        validateAutomationSchedule: async (schedule) => void calls.push(`validate ${schedule}`),
        addAutomationDraft: async (draft) => void calls.push(`add ${draft.name}`),
      }),
      locale: () => "en",
      features: () => new Set([COLLEAGUE_OWNER_FEATURE]),
      agentOf: () => "global:mira",
      reloadAutomations: async () => {},
    });
    drafts.propose("s1", "global:mira", { name: "Build check", schedule: "30 9 * * 1-5", task: "check the build", tz: "UTC" });
    const cancelled = vi.fn();
    rendered = await renderDom(<ScheduleConfirmCard drafts={drafts} sessionId="s1" locale="en" colleagueName="Mira" onCancelled={cancelled} />);
    expect(document.querySelector(".schedule-card header")?.textContent).toBe("◷ Confirm scheduleOwner · Mira");
    await click(button("Create schedule"));
    await settle();
    expect(calls).toEqual(["validate 30 9 * * 1-5", "add Build check"]);
    expect(document.querySelector(".schedule-created")?.textContent).toBe("Created for this colleague: Build check. Manage it on the right.");

    await act(async () => drafts.propose("s1", "global:mira", { name: "Again", schedule: "0 9 * * *", task: "again", tz: "UTC" }));
    await click(button("Cancel"));
    expect(cancelled).toHaveBeenCalledWith("again");
    expect(document.querySelector(".schedule-card")).toBeNull();
  });
});

describe("keys on the mention list", () => {
  it.each([
    { key: "ArrowUp", picked: null, open: true, selected: "b" },
    { key: "ArrowDown", picked: null, open: true, selected: "b" },
    { key: "Tab", picked: "a", open: true, selected: "a" },
    { key: "Enter", picked: "a", open: true, selected: "a" },
    { key: "Escape", picked: null, open: false, selected: null },
  ])("$key", async ({ key, picked, open, selected }) => {
    vi.useFakeTimers();
    const mentions = new MentionList({ sessionId: () => "s1", skills: async () => [], searchFiles: async () => ["a", "b"] });
    mentions.update("@x", 2);
    await vi.runAllTimersAsync();
    vi.useRealTimers();
    const pick = vi.fn();
    const preventDefault = vi.fn();
    expect(handleMentionKey(mentions, { key, preventDefault }, pick)).toBe(true);
    expect(pick.mock.calls[0]?.[0] ?? null).toBe(picked);
    expect(mentions.getSnapshot().open).toBe(open);
    expect(mentions.selected()?.v ?? null).toBe(selected);
    expect(preventDefault).toHaveBeenCalled();
    expect(handleMentionKey(mentions, { key: "a", preventDefault }, pick)).toBe(false);
  });
});

describe("the warnings above the composer", () => {
  it.each([
    { recommended: "gpt-5", label: "Switch to gpt-5", calls: ["switch gpt-5"] },
    { recommended: "", label: "Choose an available model", calls: ["menu"] },
  ])("offer $label for a model no longer authorized", async ({ recommended, label, calls }) => {
    const seen: string[] = [];
    rendered = await renderDom(
      <ComposerWarnings
        locale="en"
        readOnly={false}
        failure={null}
        attachmentProblem={null}
        revoked={{ model: "gpt-4", recommended }}
        onChooseConnection={() => seen.push("choose")}
        onManageRoute={() => seen.push("manage")}
        onConfigureVision={() => seen.push("vision")}
        onOpenMenu={() => seen.push("menu")}
        onSwitchModel={(model) => seen.push(`switch ${model}`)}
      />,
    );
    expect(document.querySelector(".composer-warning p")?.textContent).toBe("Model gpt-4 is no longer in this connection's authorized catalog. Sending is paused.");
    await click(button(label));
    expect(seen).toEqual(calls);
  });

  it("leads a failing connection and an unreadable image to their fixes", async () => {
    const seen: string[] = [];
    rendered = await renderDom(
      <ComposerWarnings
        locale="zh"
        readOnly
        failure={{ quota: true, routeLabel: "Key A", defaultLabel: null }}
        attachmentProblem="image-unknown"
        revoked={null}
        onChooseConnection={() => seen.push("choose")}
        onManageRoute={() => seen.push("manage")}
        onConfigureVision={() => seen.push("vision")}
        onOpenMenu={() => seen.push("menu")}
        onSwitchModel={() => {}}
      />,
    );
    expect([...document.querySelectorAll(".composer-warning strong")].map((each) => each.textContent)).toEqual(["当前仅查看本地历史", "服务商报告当前连接额度或余额不足"]);
    for (const name of ["选择连接并携带上下文继续", "选择连接并继续", "查看当前连接", "配置识图前置", "打开模型列表"]) await click(button(name));
    expect(seen).toEqual(["choose", "choose", "manage", "vision", "menu"]);
  });
});
