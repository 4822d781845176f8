import { describe, expect, it } from "vitest";
import { exportAllowed, reportInForce, reusesReport, type PresentationFormat } from "./exportDecision";
import { exportFileName, importRoute } from "./officeFiles";
import type { ArtifactKind, ValidationReport } from "./officeRecords";

const details = { revisionId: "rev-2", sha256: "abc" };
const report = (change: Partial<ValidationReport>): ValidationReport => ({
  reportId: "rep-1",
  revisionId: "rev-2",
  snapshotDigest: "abc",
  status: "pass",
  createdAt: "",
  findings: [],
  ...change,
});

describe("the import route", () => {
  it.each<[string, ArtifactKind | undefined, string]>([
    ["/in/deck.md", "presentation", "presentation"],
    ["/in/deck.md", undefined, "artifact"],
    ["/in/deck.json", undefined, "presentation"],
    ["/in/Deck.KPRES", undefined, "presentation"],
    ["/in/deck.markdown", "presentation", "presentation"],
    ["/in/deck.pptx", "presentation", "artifact"],
    ["/in/deck.json", "document", "artifact"],
    ["/in/notes.md", "document", "artifact"],
  ])("%s with kind %s goes to %s", (path, kind, route) => {
    expect(importRoute(path, kind)).toBe(route);
  });
});

describe("the report in force and the export decision", () => {
  it.each<[string, Partial<ValidationReport>, boolean, boolean]>([
    ["a passing report of this revision and content", {}, true, true],
    ["a report of another revision", { revisionId: "rev-1" }, false, false],
    ["a report of another digest", { snapshotDigest: "zzz" }, false, false],
    ["a revise report of this revision", { status: "revise" }, true, false],
  ])("%s: in force %s, reused %s", (_, change, inForce, reused) => {
    expect(reportInForce(report(change), details) !== null).toBe(inForce);
    expect(reusesReport(report(change), details)).toBe(reused);
  });

  it.each<[string, PresentationFormat | null, boolean]>([
    ["pass", "pptx", true],
    ["revise", "json", true],
    ["revise", "pptx", false],
    ["revise", "pdf", false],
    ["revise", null, false],
    ["blocked", "json", false],
    ["pass", null, true],
  ])("a %s report exporting %s: %s", (status, format, allowed) => {
    expect(exportAllowed(status, format)).toBe(allowed);
  });
});

describe("the exported file name", () => {
  it.each([
    ["a/b:c*?", "a-b-c--"],
    ["  ", "Tavo export"],
    ['Q1 \\ "plan" <x>|y', "Q1 - -plan- -x--y"],
    ["a \t\n b", "a b"],
    ["x".repeat(200), "x".repeat(160)],
  ])("%j gives %j", (title, name) => {
    expect(exportFileName(title)).toBe(name);
  });
});
