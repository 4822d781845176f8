// What the dossier offers: who may claim, which states a task may move to
// and what a move needs. The engine decides what happens; these rules only
// keep the page from offering what it would refuse.

import type { DeskActor, DeskState, DeskTask } from "./deskRecords";

export const deskTransitions: Readonly<Record<DeskState, readonly DeskState[]>> = {
  open: ["cancelled"],
  claimed: ["blocked", "waiting_user", "waiting_release", "waiting_verification", "review", "done", "cancelled"],
  blocked: ["claimed", "cancelled"],
  waiting_user: ["claimed", "cancelled"],
  waiting_release: ["claimed", "waiting_verification", "cancelled"],
  waiting_verification: ["claimed", "done", "cancelled"],
  review: ["claimed", "done", "cancelled"],
  done: ["open"],
  cancelled: ["open"],
};

const isOwner = (actor: DeskActor) => actor.role === "owner";
const unapprovedRisk = (task: DeskTask) => task.risk === "high" && task.ackedBy === "";
const isClaimer = (task: DeskTask, actor: DeskActor | null) => actor !== null && task.claimedBy !== "" && task.claimedBy === actor.id;
const reportedProblem = (task: DeskTask) => task.kind === "feedback" && task.sourceCount > 0;

export function isClaimExpired(task: DeskTask, now: number): boolean {
  return task.state === "claimed" && task.claimedSessionId !== "" && task.claimExpiresAt <= now;
}

export function mayClaim(task: DeskTask, actor: DeskActor | null, now: number): boolean {
  return actor !== null && (task.state === "open" || isClaimExpired(task, now)) && !unapprovedRisk(task);
}

export function needsOwnerApproval(task: DeskTask): boolean {
  return unapprovedRisk(task);
}

// Another actor's live session holds the claim.
function heldElsewhere(task: DeskTask, actor: DeskActor, now: number): boolean {
  return task.claimedSessionId !== "" && !isClaimExpired(task, now) && !isClaimer(task, actor);
}

export function allowedDeskTransitions(task: DeskTask, actor: DeskActor | null, now: number): DeskState[] {
  if (!actor || isClaimExpired(task, now)) return [];
  if (!isOwner(actor) && task.createdBy !== actor.id && !isClaimer(task, actor)) return [];
  const elsewhere = heldElsewhere(task, actor, now);
  if (elsewhere && !isOwner(actor)) return [];
  if ((task.state === "done" || task.state === "cancelled") && !isOwner(actor)) return [];
  const targets = deskTransitions[task.state as DeskState] ?? [];
  const noDone = elsewhere || unapprovedRisk(task) || (reportedProblem(task) && task.state !== "waiting_verification");
  return noDone ? targets.filter((target) => target !== "done") : [...targets];
}

/** The dossier shows no form while another session holds the claim and the actor is no owner. */
export function sessionOwnsTask(task: DeskTask, actor: DeskActor | null, now: number): boolean {
  return task.claimedSessionId !== "" && !isClaimExpired(task, now) && !isClaimer(task, actor) && !(actor !== null && isOwner(actor));
}

export function noteRequired(target: string): boolean {
  return target === "blocked" || target === "waiting_user" || target === "cancelled";
}

export function releaseFieldsAsked(task: DeskTask, target: string): boolean {
  return target === "waiting_verification" || (target === "done" && reportedProblem(task));
}

export function releaseFieldsRequired(target: string): boolean {
  return target === "waiting_verification";
}

export interface WorkflowForm {
  readonly target: string;
  readonly note: string;
  readonly releaseVersion: string;
  readonly verificationSteps: string;
}

type Fence = { readonly claimFence?: string | number };

export type WorkflowSubmission =
  | ({ readonly kind: "cancel"; readonly detail: string } & Fence)
  | ({ readonly kind: "complete"; readonly detail: string; readonly releaseVersion?: string; readonly verificationSteps?: string } & Fence)
  | ({ readonly kind: "transition"; readonly state: string; readonly note?: string; readonly releaseVersion?: string; readonly verificationSteps?: string } & Fence);

const blank = (value: string) => value.trim() === "";

/** Whether the form may be sent as it stands. */
export function formReady(form: WorkflowForm, allowed: readonly string[]): boolean {
  if (!allowed.includes(form.target)) return false;
  if (noteRequired(form.target) && blank(form.note)) return false;
  return !(releaseFieldsRequired(form.target) && (blank(form.releaseVersion) || blank(form.verificationSteps)));
}

/** The call a submitted form makes, or null when it sends nothing. Cancelling still asks for a confirmation. */
export function workflowSubmission(task: DeskTask, actor: DeskActor | null, form: WorkflowForm, allowed: readonly string[]): WorkflowSubmission | null {
  if (!formReady(form, allowed)) return null;
  const note = form.note.trim();
  const release = { ...(blank(form.releaseVersion) ? {} : { releaseVersion: form.releaseVersion.trim() }), ...(blank(form.verificationSteps) ? {} : { verificationSteps: form.verificationSteps.trim() }) };
  const held = task.claimedSessionId !== "" && task.claimFence !== undefined;
  const claimer = isClaimer(task, actor);
  const fence = held && claimer ? { claimFence: task.claimFence } : {};
  if (form.target === "cancelled") return { kind: "cancel", detail: note, ...fence };
  if (form.target === "done" && claimer) return { kind: "complete", detail: note, ...release, ...(held ? { claimFence: task.claimFence } : {}) };
  return { kind: "transition", state: form.target, ...(note ? { note } : {}), ...release, ...fence };
}
