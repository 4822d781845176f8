import { describe, expect, it } from "vitest";
import { findingDetail, layoutFindingKey, readLayout, type SlideLayoutAttributes } from "./layoutFindings";
import { narrativeFindings } from "./narrativeFindings";
import type { ValidationReport } from "./officeRecords";
import { toolbarState, type WorkbenchFlags } from "./toolbarState";

const ok = (slide: string): SlideLayoutAttributes => ({ layoutStatus: "ok", slide, slideId: `s${slide}` });

describe("the layout check", () => {
  it.each<[string, SlideLayoutAttributes[] | null, boolean, number]>([
    ["no slide reports", [{ slide: "1" }], false, 0],
    ["one slide still pending", [ok("1"), { layoutStatus: "pending", slide: "2" }], false, 0],
    ["all slides fit", [ok("1"), ok("2")], true, 0],
    ["one slide fails", [ok("1"), { layoutStatus: "fail", slide: "2", slideId: "s2" }], true, 1],
    ["the frame cannot be read", null, true, 1],
  ])("%s: checked %s with %s issues", (_, slides, checked, issues) => {
    const check = readLayout(slides);
    expect([check.checked, check.issues.length]).toEqual([checked, issues]);
  });

  it.each<[string, SlideLayoutAttributes, object]>([
    ["codes split at commas", { layoutFindings: " LAYOUT_SAFE_AREA , LAYOUT_TITLE_OVERLAP" }, [{ code: "LAYOUT_SAFE_AREA" }, { code: "LAYOUT_TITLE_OVERLAP" }]],
    ["no codes", {}, [{ code: "LAYOUT_CHECK_FAILED" }]],
    ["invalid detail JSON falls back to the codes", { layoutFindings: "LAYOUT_BLOCK_OVERLAP", layoutDetails: "{oops" }, [{ code: "LAYOUT_BLOCK_OVERLAP" }]],
    ["details without a usable code fall back", { layoutFindings: "LAYOUT_SAFE_AREA", layoutDetails: '[{"code":"  "}]' }, [{ code: "LAYOUT_SAFE_AREA" }]],
    [
      "details replace the codes",
      { layoutFindings: "LAYOUT_SAFE_AREA", layoutDetails: '[{"code":"LAYOUT_CONTENT_OVERFLOW","blockId":"b1","overflowPx":-3.6,"axis":"z"},{"code":"X","overflowPx":12.4,"axis":"y"}]' },
      [{ code: "LAYOUT_CONTENT_OVERFLOW", blockId: "b1", overflowPx: 0 }, { code: "X", overflowPx: 12, axis: "y" }],
    ],
  ])("a failing slide's findings: %s", (_, attributes, findings) => {
    const [issue] = readLayout([{ layoutStatus: "fail", slide: "3", slideId: "s3", ...attributes }]).issues;
    expect(issue!.findings).toEqual(findings);
  });

  it.each([
    ["3", 3],
    ["0", null],
    ["2.5", null],
    ["abc", null],
    [undefined, null],
  ])("reads the slide number %s as %s", (slide, page) => {
    expect(readLayout([{ layoutStatus: "fail", slide }]).issues[0]!.page).toBe(page);
  });

  it("names each finding's text and technical line", () => {
    expect([layoutFindingKey("LAYOUT_FOOTER_OVERLAP"), layoutFindingKey("LAYOUT_CHECK_FAILED"), layoutFindingKey("NEW")]).toEqual(["presentationLayoutIssueFooterOverlap", "presentationLayoutIssueUnknown", "presentationLayoutIssueUnknown"]);
    const issue = { page: 2, slideId: "s2", findings: [] };
    expect(findingDetail(issue, { code: "LAYOUT_SAFE_AREA", blockId: "b1", overflowPx: 12, axis: "x" })).toBe("#2 · LAYOUT_SAFE_AREA · b1 · 12px x");
    expect(findingDetail(issue, { code: "LAYOUT_SAFE_AREA" })).toBe("#2 · LAYOUT_SAFE_AREA");
  });
});

describe("narrative findings", () => {
  it("keeps the story findings that need work and locates their slides", () => {
    const report = {
      findings: [
        { severity: "warning", code: "PRESENTATION_NARRATIVE_DUPLICATE_BODY", path: "slides/s2" },
        { severity: "info", code: "PRESENTATION_NARRATIVE_VISUAL_MONOTONY", path: "" },
        { severity: "error", code: "PRESENTATION_NARRATIVE_SOMETHING_NEW", path: "deck" },
        { severity: "error", code: "LAYOUT_SAFE_AREA", path: "slides/s1" },
      ],
    } as unknown as ValidationReport;
    expect(narrativeFindings(report)).toEqual([
      { code: "PRESENTATION_NARRATIVE_DUPLICATE_BODY", issueKey: "presentationQualityIssueDuplicateBody", fixKey: "presentationQualityFixDuplicateBody", slideId: "s2" },
      { code: "PRESENTATION_NARRATIVE_SOMETHING_NEW", issueKey: "presentationLayoutIssueUnknown", fixKey: "presentationQualityIssueImpact", slideId: null },
    ]);
  });
});

const ready: WorkbenchFlags = { dirty: false, loading: false, saving: false, verifying: false, exporting: false, rendering: false, layoutChecked: true, layoutIssues: 0, jsonError: false, previewError: false, hasPreviewHtml: true, reportStatus: null };

describe("the toolbar", () => {
  // save, browser, verify, json, pdf, html, pptx
  it.each<[string, Partial<WorkbenchFlags>, string]>([
    ["a clean, measured deck", {}, "0111111"],
    ["an edited, measured draft", { dirty: true }, "1000000"],
    ["slides still pending", { layoutChecked: false }, "0000000"],
    ["an edited draft still pending", { dirty: true, layoutChecked: false }, "0000000"],
    ["a layout issue", { dirty: true, layoutIssues: 1 }, "0000000"],
    ["invalid JSON in a block", { dirty: true, jsonError: true }, "0000000"],
    ["a draft that failed to render", { dirty: true, previewError: true }, "0000000"],
    ["a revise report", { reportStatus: "revise" }, "0111000"],
    ["a blocked report", { reportStatus: "blocked" }, "0110000"],
    ["a passing report", { reportStatus: "pass" }, "0111111"],
    ["no preview HTML", { hasPreviewHtml: false }, "0111011"],
    ["exporting", { exporting: true }, "0100000"],
    ["verifying", { verifying: true }, "0101111"],
    ["saving", { dirty: true, saving: true }, "0000000"],
  ])("%s", (_, change, expected) => {
    const state = toolbarState({ ...ready, ...change });
    const bits = [state.save, state.openBrowser, state.verify, state.exports.json, state.exports.pdf, state.exports.html, state.exports.pptx];
    expect(bits.map((bit) => (bit ? "1" : "0")).join("")).toBe(expected);
  });
});
