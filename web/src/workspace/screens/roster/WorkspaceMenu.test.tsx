// @vitest-environment happy-dom
import { cleanup, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { loadCatalogues } from "../../../i18n/catalogues";
import type { DirectoryEntry } from "../../core/directory";
import { WorkspaceMenu, type WorkspaceMenuProps } from "./WorkspaceMenu";

const user = userEvent.setup();
beforeAll(() => loadCatalogues("en", ["ws", "vg"]));
afterEach(cleanup);

const entry = (workspaceId: string, label: string, active = true) => ({ workspaceId, label, active }) as unknown as DirectoryEntry;

function show(change: Partial<WorkspaceMenuProps> = {}) {
  const props: WorkspaceMenuProps = {
    workspaces: [entry("ws_a", "Studio"), entry("ws_b", "Lab"), entry("ws_c", "Old", false)],
    currentId: "ws_a",
    name: "Studio",
    disconnected: false,
    chooseWorkspace: vi.fn(),
    renameWorkspace: vi.fn(),
    openAccount: vi.fn(),
    ...change,
  };
  render(<WorkspaceMenu {...props} />);
  return props;
}

describe("the sidebar's account area", () => {
  it("is a button naming the Workspace that opens the Workspace menu", async () => {
    const props = show();
    const button = screen.getByRole("button", { name: "Workspace and account" });
    expect(button.textContent).toBe("YYouStudio ⌃⌄");
    await user.click(button);
    const menu = screen.getByRole("menu", { name: "Workspaces" });
    expect(menu.textContent).toBe(
      "WorkspacesStudio ✓LabRename This Workspace…New Workspace…Requires a Tavo account · Coming soonAccount & Sign-inConnected · This computer",
    );
    expect(document.activeElement?.textContent).toBe("Studio ✓");
    expect(screen.getByRole("menuitem", { name: /New Workspace/ }).hasAttribute("disabled")).toBe(true);

    await user.click(screen.getByRole("menuitem", { name: "Lab" }));
    expect(props.chooseWorkspace).toHaveBeenCalledWith("ws_b");
    expect(screen.queryByRole("menu")).toBeNull();
  });

  it("leads to the account settings and the rename dialog", async () => {
    const props = show();
    await user.click(screen.getByRole("button", { name: "Workspace and account" }));
    await user.click(screen.getByRole("menuitem", { name: "Account & Sign-in" }));
    expect(props.openAccount).toHaveBeenCalledOnce();
    await user.click(screen.getByRole("button", { name: "Workspace and account" }));
    await user.click(screen.getByRole("menuitem", { name: "Rename This Workspace…" }));
    expect(props.renameWorkspace).toHaveBeenCalledOnce();
  });

  it("walks the enabled items round with the arrow keys and gives focus back on Escape", async () => {
    show({ renameWorkspace: null });
    const button = screen.getByRole("button", { name: "Workspace and account" });
    await user.click(button);
    await user.keyboard("{ArrowUp}");
    expect(document.activeElement?.textContent).toBe("Account & Sign-in");
    await user.keyboard("{ArrowDown}");
    expect(document.activeElement?.textContent).toBe("Studio ✓");
    await user.keyboard("{End}");
    expect(document.activeElement?.textContent).toBe("Account & Sign-in");
    await user.keyboard("{Escape}");
    expect(screen.queryByRole("menu")).toBeNull();
    expect(document.activeElement).toBe(button);
  });

  it("drops the switch mark with a single Workspace and tells a lost connection", async () => {
    show({ workspaces: [entry("ws_a", "Studio")], disconnected: true });
    const button = screen.getByRole("button", { name: "Workspace and account" });
    expect(button.textContent).toBe("YYouStudio");
    await user.click(button);
    expect(screen.getByRole("menu").textContent).toContain("Not connected");
    expect(screen.getByRole("menuitem", { name: "Studio ✓" }).hasAttribute("disabled")).toBe(true);
  });
});
