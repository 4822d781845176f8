import { describe, expect, it } from "vitest";
import { effectiveMode, panelKey, runCommandText, appendToDraft, cleanTitle } from "./dockRules";
import { readDockWidth, widthAtPointer, widthForKey } from "./dockWidth";
import { localPreviewUrl } from "./localPreview";
import { classifySurfaceKind } from "./surfaceKind";
import type { SurfaceTab } from "./surfaceTabs";
import { activeWorkObjectHeader } from "./workObjectHeader";

describe("localPreviewUrl", () => {
  it.each([
    ["http://localhost:3000", "http://localhost:3000/"],
    ["http://LOCALHOST:3000/app?x=1", "http://localhost:3000/app?x=1"],
    ["http://127.0.0.1:8080", "http://127.0.0.1:8080/"],
    ["http://[::1]:5173", "http://[::1]:5173/"],
    ["http://localhost:80/", "http://localhost/"],
    ["http://localhost", null],
    ["https://127.0.0.1:3000", null],
    ["http://u:p@localhost:3000", null],
    ["http://localhost:0", null],
    ["http://example.com:3000", null],
    ["http://localhost.example.com:3000", null],
    ["file:///etc/passwd", null],
    ["javascript:alert(1)//localhost:3000", null],
    ["", null],
    [`http://localhost:3000/${"a".repeat(4097 - 22)}`, null],
  ])("%s", (text, expected) => {
    expect(localPreviewUrl(text)).toBe(expected);
  });

  it("takes an address of exactly 4,096 units", () => {
    const text = `http://localhost:3000/${"a".repeat(4096 - 22)}`;
    expect(text).toHaveLength(4096);
    expect(localPreviewUrl(text)).toBe(text);
  });
});

describe("classifySurfaceKind", () => {
  it.each([
    [["web.tools", "browser", "Research browser"], "browser"],
    [["slides", "presentation", "Slide studio"], "presentation"],
    [["ledger", "spreadsheet"], "spreadsheet"],
    [["office", "DOCX"], "document"],
    [["figma-design"], "design"],
    [["webhooks", "Slideshow"], "capability"],
    [["board", "kanban", "Board"], "capability"],
  ])("%j is %s", (labels, kind) => {
    expect(classifySurfaceKind(...labels)).toBe(kind);
  });
});

describe("activeWorkObjectHeader", () => {
  const base: SurfaceTab = { type: "review", id: "r", title: "Review", surfaceKind: "review", owner: { place: "chat", sessionId: "s" }, mode: "docked" };
  const header = (...lines: string[]) =>
    ["[TAVO_DESKTOP_ACTIVE_WORK_OBJECT", `kind=${lines[0]}`, "intent=apply_user_request_to_active_visible_object", ...lines.slice(1)].join("\n") + "\n]\n\n";

  it.each([
    ["review", base, header("review", "scope=current_task_changes")],
    ["files tool", { ...base, type: "workbench-tool", tool: "files", surfaceKind: "files" }, header("files", "scope=current_workspace_files")],
    ["terminal tool", { ...base, type: "workbench-tool", tool: "terminal", surfaceKind: "terminal" }, header("terminal", "scope=current_task_execution")],
    ["browser tool", { ...base, type: "workbench-tool", tool: "browser", surfaceKind: "browser" }, header("browser", "scope=current_local_preview")],
    ["preview origin", { ...base, type: "web-preview", surfaceKind: "browser", url: "http://localhost:3000/x?y" }, header("browser", "origin=http://localhost:3000")],
    ["panel with user information", { ...base, type: "legacy-panel", surfaceKind: "capability", url: "http://u:p@localhost:3000/" }, header("capability")],
    [
      "artifact",
      { ...base, type: "artifact", surfaceKind: "document", owner: { place: "chat", sessionId: "s", artifactId: "art-1", revisionId: "rev-1" } },
      header("document", "artifact_id=art-1", "revision_id=rev-1"),
    ],
    ["artifact id of three units", { ...base, type: "artifact", surfaceKind: "document", owner: { place: "chat", artifactId: "abc", revisionId: "rev-1" } }, ""],
    ["revision id with a control code", { ...base, type: "artifact", surfaceKind: "document", owner: { place: "chat", artifactId: "art-1", revisionId: "rev\u00071" } }, ""],
  ] as [string, SurfaceTab, string][])("%s", (_name, tab, expected) => {
    expect(activeWorkObjectHeader(tab)).toBe(expected);
  });
});

describe("dock width", () => {
  it.each([
    ["90", 72],
    ["10", 36],
    ["55.5", 55.5],
    ["abc", 48],
    ["", 48],
    [null, 48],
  ])("stored %j reads %s", (stored, width) => {
    expect(readDockWidth(stored)).toBe(width);
  });

  it("a finite fallback is clamped too", () => {
    expect(readDockWidth("x", 99)).toBe(72);
    expect(readDockWidth("x", Number.NaN)).toBe(48);
  });

  it.each([
    ["ArrowLeft", 50, 52],
    ["ArrowRight", 50, 48],
    ["ArrowLeft", 71, 72],
    ["ArrowRight", 37, 36],
    ["Home", 50, 36],
    ["End", 50, 72],
    ["Enter", 50, null],
  ])("%s from %s gives %s", (key, width, expected) => {
    expect(widthForKey(width, key)).toBe(expected);
  });

  it("dragging measures from the container's right edge", () => {
    expect(widthAtPointer(500, { left: 0, width: 1000 })).toBe(50);
    expect(widthAtPointer(100, { left: 0, width: 1000 })).toBe(72);
    expect(widthAtPointer(990, { left: 0, width: 1000 })).toBe(36);
  });
});

describe("dock rules", () => {
  const tab = { mode: "maximized" } as SurfaceTab;
  it.each([
    [tab, false, "maximized"],
    [tab, true, "docked"],
    [null, false, "docked"],
  ] as const)("effective mode %#", (given, pending, mode) => {
    expect(effectiveMode(given, pending)).toBe(mode);
  });

  it("panel keys of different names never meet", () => {
    expect(panelKey("board", "main")).toBe("5:board:main");
    expect(panelKey("a:b", "c")).not.toBe(panelKey("a", "b:c"));
  });

  it("the terminal's command goes in a fenced sh block", () => {
    expect(runCommandText("Run:", "ls -la")).toBe("Run:\n\n```sh\nls -la\n```");
  });

  it.each([
    ["", "@a.ts ", "@a.ts "],
    ["hello", "@a.ts ", "hello\n@a.ts "],
  ])("a tool's text after %j", (draft, text, expected) => {
    expect(appendToDraft(draft, text)).toBe(expected);
  });

  it("engine titles are one line of at most 200 units", () => {
    expect(cleanTitle(" a\n\tb\u0007  c ", "x")).toBe("a b c");
    expect(cleanTitle("   ", "Artifact")).toBe("Artifact");
    expect(cleanTitle("y".repeat(300), "x")).toHaveLength(200);
  });
});
