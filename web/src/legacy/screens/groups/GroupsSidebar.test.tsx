// @vitest-environment happy-dom
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { legacyText, loadLegacyDictionary } from "../../../i18n/legacy-dictionary";
import { renderDom, type Rendered } from "../../../testing/renderDom";
import { EMPTY_DESK_BOARD } from "../../model/desk/deskBoardState";
import type { DeskConnection } from "../../model/desk/deskRecords";
import type { DeskDirectory } from "../../model/desk/DeskModel";
import { groupsCopy } from "./groupsCopy";
import { GroupsSidebar } from "./GroupsSidebar";

let rendered: Rendered | null = null;
beforeAll(() => loadLegacyDictionary("en"));
afterEach(async () => {
  await rendered?.unmount();
  rendered = null;
});

const organization = { id: "acme", label: "Acme Production", gatewayUrl: "", enrolledAt: "", accessState: "valid", active: true, spaceId: "", tenantId: "" };
const desk = (change: Partial<DeskConnection>): DeskConnection => ({ profileId: "acme", bindingRevision: "", configured: false, needsRebind: false, host: "", agentId: "", ...change });

async function show(deskEntry: DeskConnection | null, switchingProfileId: string | null = null) {
  const directory: DeskDirectory = {
    phase: "ready",
    organizations: { connections: [organization], switchLocked: false },
    desk: { connections: deskEntry ? [deskEntry] : [], legacyUnbound: false },
    error: "",
  };
  rendered = await renderDom(
    <GroupsSidebar
      copy={groupsCopy((key) => legacyText("en", key) ?? key, "en")}
      directory={directory}
      state={{ ...EMPTY_DESK_BOARD, selectedProfileId: "acme" }}
      switchingProfileId={switchingProfileId}
      canManage={false}
      onSelectOrganization={vi.fn()}
      onRetryDirectory={vi.fn()}
      onManageOrganizations={vi.fn()}
      onJoinOrganization={vi.fn()}
    />,
  );
  return rendered.container.querySelector<HTMLButtonElement>(".groups-organization")!;
}

describe("the organization list", () => {
  it.each<[string, DeskConnection | null, string | null, string, boolean]>([
    ["a configured desk shows its host and the online dot", desk({ configured: true, host: "desk.acme.example" }), null, "desk.acme.example", true],
    ["a configured desk without a host", desk({ configured: true }), null, "Desk connected", true],
    ["a desk to reconnect", desk({ needsRebind: true }), null, "Desk needs reconnecting", false],
    ["no desk", null, null, "Desk not connected", false],
    ["the organization being switched to", desk({ configured: true, host: "h" }), "acme", "Switching…", true],
  ])("%s", async (_name, entry, switching, line, online) => {
    const button = await show(entry, switching);
    expect(button.querySelector(".groups-organization-text span")?.textContent).toBe(line);
    expect(button.querySelector(".groups-initials")?.textContent).toBe("AP");
    expect(button.querySelector(".groups-online") !== null).toBe(online);
    expect([button.getAttribute("aria-current"), button.disabled]).toEqual(["page", switching !== null]);
    expect(button.textContent).toContain("active");
  });
});
