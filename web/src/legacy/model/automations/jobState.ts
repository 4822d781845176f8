// What a job's record says about it: its state, its description, where its
// results go, and the scheduler's health.

import type { AutomationCopy, AutomationCopyKey } from "./automationCopy";
import type { AutomationJob, SchedulerStatus } from "./automationRecords";
import { isOneTime, nextRunOf } from "./jobSchedule";

export type DisplayState = "running" | "paused" | "manual" | "offline" | "attention" | "completed" | "active" | "scheduled";

// Engine words are looked up as own keys only: "constructor" is no status.
const lookup = (table: Record<string, AutomationCopyKey>, word: string | undefined) => (word !== undefined && Object.hasOwn(table, word) ? table[word] : undefined);
const isSet = (value: unknown) => value !== undefined && value !== null && value !== "";

export function automationDisplayState(job: AutomationJob, scheduler?: SchedulerStatus): DisplayState {
  if (job.lastStatus === "running" || isSet(job.runningSince)) return "running";
  if (job.enabled === false) return "paused";
  if (scheduler?.supported === false) return "manual";
  if (scheduler && (scheduler.installed === false || scheduler.healthy === false || scheduler.status === "offline")) return "offline";
  if (isSet(job.lastSkippedAt) || job.lastStatus === "error" || job.lastStatus === "timed_out" || (job.consecutiveErrors ?? 0) > 0) return "attention";
  if (isOneTime(job) && isSet(job.lastRunAt) && nextRunOf(job) === undefined && !job.nextRunDeferred) return "completed";
  if (isSet(job.lastRunAt)) return "active";
  return "scheduled";
}

const STATE_NAMES: Record<DisplayState, string> = {
  scheduled: "Scheduled",
  active: "Active",
  running: "Running",
  paused: "Paused",
  attention: "Attention",
  completed: "Completed",
  manual: "Manual",
  offline: "Offline",
};

export function stateLabel(state: DisplayState, copy: AutomationCopy): string {
  return copy[`status${STATE_NAMES[state]}` as AutomationCopyKey];
}

export function stateHelp(state: DisplayState, copy: AutomationCopy): string {
  return copy[`status${STATE_NAMES[state]}Help` as AutomationCopyKey];
}

export type Tone = "ok" | "warning" | "error" | "neutral";

export interface SchedulerPanel {
  readonly tone: Tone;
  readonly title: string;
  readonly body: string;
}

export function schedulerPanel(scheduler: SchedulerStatus | undefined, copy: AutomationCopy): SchedulerPanel {
  if (scheduler?.supported === false) return { tone: "warning", title: copy.schedulerUnsupported, body: copy.schedulerUnsupportedBody };
  if (scheduler?.installed === false) return { tone: "warning", title: copy.schedulerMissing, body: copy.schedulerMissingBody };
  if (scheduler && (scheduler.healthy === false || scheduler.status === "offline" || scheduler.status === "degraded")) {
    return { tone: "error", title: copy.schedulerOffline, body: copy.schedulerOfflineBody };
  }
  if (scheduler && (scheduler.healthy === true || scheduler.status === "ready" || scheduler.installed === true)) {
    return { tone: "ok", title: copy.schedulerReady, body: copy.schedulerReadyBody };
  }
  return { tone: "neutral", title: copy.schedulerUnknown, body: copy.schedulerUnknownBody };
}

/** The full sidebar's shorter note: it does not read `status`. */
export function sidebarNote(scheduler: SchedulerStatus | undefined, copy: AutomationCopy): string {
  if (!scheduler) return copy.schedulerUnknownBody;
  if (scheduler.supported === false) return copy.schedulerUnsupportedBody;
  if (scheduler.installed === false) return copy.schedulerMissingBody;
  if (scheduler.healthy === false) return copy.schedulerOfflineBody;
  return copy.schedulerReadyBody;
}

const DESCRIPTION_LIMIT = 150;

export function jobDescription(job: AutomationJob, copy: AutomationCopy): string {
  const text = [job.description, job.taskPreview, job.task].map((value) => (typeof value === "string" ? value.trim() : "")).find((value) => value !== "");
  if (text) return text.length > DESCRIPTION_LIMIT ? `${text.slice(0, DESCRIPTION_LIMIT - 3)}…` : text;
  if (job.mode === "org") return copy.createdDescriptionOrg;
  if (job.mode === "command") return copy.createdDescriptionCommand;
  return copy.createdDescriptionPrint;
}

const DELIVERY_STATES: Record<string, AutomationCopyKey> = {
  dead_letter: "deliveryDeadLetter",
  blocked: "deliveryBlocked",
  retrying: "deliveryRetrying",
  pending: "deliveryPending",
};
const WEB_ADDRESS = /^https?:\/\//i;

export function deliveryLabel(job: AutomationJob, copy: AutomationCopy): string {
  const delivery = job.delivery;
  if (delivery && typeof delivery === "object") {
    if (!delivery.kind || delivery.kind === "none") return copy.deliveryLocal;
    const label = typeof delivery.label === "string" ? delivery.label.trim() : "";
    const name = delivery.kind === "webhook" ? copy.deliveryWebhook : label || copy.deliveryExternal;
    const stateKey = lookup(DELIVERY_STATES, delivery.state);
    if (!stateKey) return name;
    const count = typeof delivery.pendingCount === "number" && delivery.pendingCount !== 0 ? ` (${delivery.pendingCount})` : "";
    return `${name} · ${copy[stateKey]}${count}`;
  }
  const deliver = job.deliver;
  if (deliver === undefined || deliver === null || job.deliverMode === "off") return copy.deliveryLocal;
  if (typeof deliver === "string") return WEB_ADDRESS.test(deliver) ? copy.deliveryWebhook : copy.deliveryExternal;
  const kind = String(deliver.type ?? deliver.kind ?? "").toLowerCase();
  return kind.includes("webhook") ? copy.deliveryWebhook : copy.deliveryExternal;
}

const RESULTS: Record<string, AutomationCopyKey> = { ok: "resultOk", error: "resultError", running: "resultRunning", timed_out: "resultTimedOut" };
const SKIPS: Record<string, AutomationCopyKey> = {
  delivery_configuration_required: "skipDeliveryConfigurationRequired",
  delivery_blocked: "skipDeliveryBlocked",
  delivery_dead_letter: "skipDeliveryDeadLetter",
};

export function resultLabel(status: string | undefined, copy: AutomationCopy): string {
  return copy[lookup(RESULTS, status) ?? "resultUnknown"];
}

export function skipLabel(code: string | undefined, copy: AutomationCopy): string {
  return copy[lookup(SKIPS, code) ?? "skipUnknown"];
}
