import { describe, expect, it } from "vitest";
import { ENGLISH_AUTOMATION_COPY, automationCopy } from "./automationCopy";
import type { AutomationJob, SchedulerStatus } from "./automationRecords";
import { automationDisplayState, deliveryLabel, jobDescription, resultLabel, schedulerPanel, sidebarNote } from "./jobState";

const copy = automationCopy(ENGLISH_AUTOMATION_COPY);
const job = (fields: Partial<AutomationJob>): AutomationJob => ({ id: "j", name: "J", ...fields });
const READY: SchedulerStatus = { supported: true, installed: true, healthy: true, status: "ready" };

describe("a job's display state", () => {
  it.each([
    ["running wins over paused", { lastStatus: "running", enabled: false }, READY, "running"],
    ["running since a time", { runningSince: 1_700_000_000 }, READY, "running"],
    ["paused wins over a failure", { enabled: false, lastStatus: "error" }, READY, "paused"],
    ["manual when scheduling is unsupported", { lastStatus: "error" }, { supported: false }, "manual"],
    ["offline without an installed scheduler", { lastStatus: "error" }, { installed: false }, "offline"],
    ["offline by status", {}, { status: "offline" }, "offline"],
    ["attention after a skip", { lastSkippedAt: "2026-06-01T10:00:00Z" }, READY, "attention"],
    ["attention after a time-out", { lastStatus: "timed_out" }, READY, "attention"],
    ["attention with errors in a row", { consecutiveErrors: 2 }, READY, "attention"],
    ["a one-time job that ran is completed", { schedule: { kind: "once" }, lastRunAt: 1_700_000_000 }, READY, "completed"],
    ["a run time as its expression is one-time", { scheduleSpec: "2026-06-01T10:00:00Z", lastRunAt: 1_700_000_000 }, READY, "completed"],
    ["a deferred one-time job is on schedule", { schedule: { kind: "once" }, lastRunAt: 1_700_000_000, nextRunDeferred: true }, READY, "active"],
    ["a one-time job with a next run is on schedule", { schedule: { kind: "once" }, lastRunAt: 1, nextRuns: ["2026-06-01T10:00:00Z"] }, READY, "active"],
    ["never run", { scheduleSpec: "0 9 * * *" }, undefined, "scheduled"],
  ])("%s", (_, fields, scheduler, state) => {
    expect(automationDisplayState(job(fields), scheduler)).toBe(state);
  });
});

describe("the scheduler's health", () => {
  it.each([
    [{ supported: false, healthy: false }, "warning", "schedulerUnsupported", "schedulerUnsupportedBody"],
    [{ installed: false }, "warning", "schedulerMissing", "schedulerMissingBody"],
    [{ healthy: false }, "error", "schedulerOffline", "schedulerOfflineBody"],
    // The panel reads `status`; the sidebar's note does not.
    [{ status: "degraded" }, "error", "schedulerOffline", "schedulerReadyBody"],
    [{ installed: true }, "ok", "schedulerReady", "schedulerReadyBody"],
    [{}, "neutral", "schedulerUnknown", "schedulerReadyBody"],
    [undefined, "neutral", "schedulerUnknown", "schedulerUnknownBody"],
  ] as const)("%j: panel %s %s, note %s", (scheduler, tone, title, note) => {
    expect(schedulerPanel(scheduler, copy)).toMatchObject({ tone, title: copy[title] });
    expect(sidebarNote(scheduler, copy)).toBe(copy[note]);
  });
});

describe("where results go", () => {
  it.each([
    [{}, "Saved in Tavo only"],
    [{ delivery: { kind: "none" }, deliver: "https://x.test" }, "Saved in Tavo only"],
    [{ delivery: { kind: "webhook", label: "https://secret.test/hook" } }, "Webhook (address hidden)"],
    [{ delivery: { kind: "email", label: " Finance " } }, "Finance"],
    [{ delivery: { kind: "chat", state: "retrying", pendingCount: 2 } }, "External notification · Retrying (2)"],
    [{ delivery: { kind: "webhook", state: "dead_letter", pendingCount: 0 } }, "Webhook (address hidden) · Delivery stopped; check target or authorization"],
    [{ delivery: { kind: "webhook", state: "constructor" } }, "Webhook (address hidden)"],
    [{ deliver: "HTTPS://hooks.test/x" }, "Webhook (address hidden)"],
    [{ deliver: "ftp://hooks.test/x" }, "External notification"],
    [{ deliver: "https://hooks.test/x", deliverMode: "off" }, "Saved in Tavo only"],
    [{ deliver: { type: "Custom-Webhook" } }, "Webhook (address hidden)"],
    [{ deliver: { kind: "slack" } }, "External notification"],
  ])("%j goes to %j", (fields, label) => {
    expect(deliveryLabel(job(fields as Partial<AutomationJob>), copy)).toBe(label);
  });
});

describe("a job's description and results", () => {
  it("cuts a long description to 147 characters and an ellipsis", () => {
    const text = "x".repeat(151);
    expect(jobDescription(job({ description: text }), copy)).toBe(`${"x".repeat(147)}…`);
    expect(jobDescription(job({ description: "x".repeat(150) }), copy)).toHaveLength(150);
  });

  it.each([
    [{ description: "  ", taskPreview: " Preview " }, "Preview"],
    [{ mode: "org" }, copy.createdDescriptionOrg],
    [{ mode: "command" }, copy.createdDescriptionCommand],
    [{}, copy.createdDescriptionPrint],
  ])("%j is described as %j", (fields, text) => {
    expect(jobDescription(job(fields), copy)).toBe(text);
  });

  it.each([
    ["ok", "Succeeded"],
    ["timed_out", "Timed out"],
    ["toString", "No result"],
    [undefined, "No result"],
  ])("status %j reads %j", (status, label) => {
    expect(resultLabel(status, copy)).toBe(label);
  });
});
