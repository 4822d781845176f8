// A colleague's own scheduled jobs beside its conversation: listed, edited,
// paused and deleted only while the job still belongs to that colleague.

import { isObject } from "../../../lib/json";
import { Store } from "../../../lib/store";
import { acceptedTime } from "../automations/automationTimes";
import { scheduleText } from "./scheduleTexts";
import type { Locale } from "./runtimeTexts";

export const COLLEAGUE_OWNER_FEATURE = "automations.colleague-owner.v1";
export const PANEL_ERROR_LIMIT = 220;

export interface ColleagueJob {
  readonly id: string;
  readonly name: string;
  readonly schedule: string;
  readonly task: string;
  readonly tz: string;
  readonly cwd: string;
  readonly enabled: boolean;
  readonly nextRunAt: number | null;
  readonly ownerBotId: string;
}

export interface JobEdit {
  readonly name: string;
  readonly schedule: string;
  readonly tz: string;
  readonly task: string;
}

const text = (value: unknown): string => (typeof value === "string" ? value : "");

function scheduleOf(job: Record<string, unknown>): string {
  if (typeof job.schedule === "string" && job.schedule) return job.schedule;
  if (isObject(job.schedule) && typeof job.schedule.expression === "string") return job.schedule.expression;
  return text(job.scheduleSpec);
}

/** The jobs of one colleague from `automation.list`. */
export function colleagueJobs(answer: unknown, ownerRef: string): ColleagueJob[] {
  const jobs = isObject(answer) && Array.isArray(answer.jobs) ? answer.jobs : [];
  return jobs
    .filter((job): job is Record<string, unknown> => isObject(job) && typeof job.id === "string" && job.ownerBotId === ownerRef)
    .map((job) => ({
      id: job.id as string,
      name: text(job.name) || (job.id as string),
      schedule: scheduleOf(job),
      task: text(job.task),
      tz: text(job.tz) || text(job.timezone),
      cwd: text(job.cwd),
      enabled: job.enabled !== false,
      nextRunAt: acceptedTime(job.nextRunAt),
      ownerBotId: ownerRef,
    }));
}

function zoneFormat(locale: Locale, tz: string): Intl.DateTimeFormat {
  const tag = locale === "zh" ? "zh-TW" : "en-US";
  try {
    return new Intl.DateTimeFormat(tag, { dateStyle: "short", timeStyle: "short", ...(tz ? { timeZone: tz } : {}) });
  } catch {
    // A zone the browser does not know: the local time is still worth showing.
    return new Intl.DateTimeFormat(tag, { dateStyle: "short", timeStyle: "short" });
  }
}

export function nextRunText(locale: Locale, job: Pick<ColleagueJob, "nextRunAt" | "tz">): string {
  if (job.nextRunAt === null) return scheduleText(locale, "noNextRun");
  return `${scheduleText(locale, "next")} ${zoneFormat(locale, job.tz).format(job.nextRunAt)}`;
}

export interface ScheduleClient {
  listAutomation(): Promise<unknown>;
  validateAutomationSchedule(schedule: string, tz?: string, id?: string): Promise<unknown>;
  updateAutomation(id: string, changes: Record<string, unknown>): Promise<unknown>;
  toggleAutomation(id: string, enabled: boolean, ownerBotId?: string): Promise<unknown>;
  deleteAutomation(id: string, ownerBotId?: string): Promise<unknown>;
}

export interface ColleagueScheduleHost {
  client(): ScheduleClient | null;
  locale(): Locale;
  features(): ReadonlySet<string>;
}

export interface ColleagueSchedulesState {
  readonly ownerRef: string;
  readonly jobs: readonly ColleagueJob[] | "loading";
  readonly busy: boolean;
  readonly error: string;
}

const messageOf = (error: unknown): string => (error instanceof Error ? error.message : String(error));

export class ColleagueSchedules extends Store<ColleagueSchedulesState> {
  private loads = 0;

  constructor(
    private readonly host: ColleagueScheduleHost,
    ownerRef: string,
  ) {
    super({ ownerRef, jobs: "loading", busy: false, error: "" });
  }

  supported(): boolean {
    return this.host.features().has(COLLEAGUE_OWNER_FEATURE);
  }

  async reload(): Promise<void> {
    const client = this.host.client();
    if (!client || !this.supported()) return;
    this.loads += 1;
    const load = this.loads;
    try {
      const answer = await client.listAutomation();
      if (load === this.loads) this.patch({ jobs: colleagueJobs(answer, this.getSnapshot().ownerRef) });
    } catch (error) {
      if (load === this.loads) this.patch({ jobs: [], error: this.cut(messageOf(error)) });
    }
  }

  toggle(id: string, enabled: boolean): Promise<void> {
    return this.act(id, (client, job) => client.toggleAutomation(job.id, enabled, job.ownerBotId));
  }

  saveEdit(id: string, edit: JobEdit): Promise<void> {
    return this.act(id, async (client, job) => {
      await client.validateAutomationSchedule(edit.schedule, edit.tz || undefined, job.id);
      await client.updateAutomation(job.id, {
        name: edit.name.trim(),
        schedule: edit.schedule.trim(),
        task: edit.task.trim(),
        mode: "print",
        cwd: job.cwd || undefined,
        tz: edit.tz.trim() || undefined,
        ownerBotId: job.ownerBotId,
      });
    });
  }

  remove(id: string): Promise<void> {
    return this.act(id, (client, job) => client.deleteAutomation(job.id, job.ownerBotId));
  }

  private async act(id: string, change: (client: ScheduleClient, job: ColleagueJob) => Promise<unknown>): Promise<void> {
    const state = this.getSnapshot();
    if (state.busy) return;
    const locale = this.host.locale();
    const client = this.host.client();
    if (!client) return this.patch({ error: scheduleText(locale, "notConnected") });
    const job = state.jobs === "loading" ? undefined : state.jobs.find((entry) => entry.id === id);
    if (!job || job.ownerBotId !== state.ownerRef) return this.patch({ error: scheduleText(locale, "ownerChanged") });
    this.patch({ busy: true, error: "" });
    try {
      await change(client, job);
      await this.reload();
      this.patch({ busy: false });
    } catch (error) {
      this.patch({ busy: false, error: this.cut(messageOf(error)) });
    }
  }

  private cut(message: string): string {
    return message.slice(0, PANEL_ERROR_LIMIT);
  }

  private patch(change: Partial<ColleagueSchedulesState>): void {
    this.setSnapshot({ ...this.getSnapshot(), ...change });
  }
}
