// Extensions (tool servers and plugins) of a Workspace or a colleague, and
// the owner's review of tool servers. Each call checks its scope before it
// asks and again when the answer comes, so a view that moved shows nothing.

import { CAPABILITY } from "../core/capabilities";
import { MessageKeyError } from "../core/errors";
import { readExtensionView, type ExtensionView } from "../core/extensionView";
import { isObject } from "../../lib/json";
import { isRecordId, readReviewDetail, readReviewList, type ReviewDetail, type ReviewList } from "../core/mcpReview";
import type { ModelHost } from "./modelHost";
import { NOTICE, SETTINGS_NOTICE } from "./notices";

export interface AgentScope {
  readonly agentId: string;
  readonly agentEpoch: number;
}

export interface ExtensionChange {
  readonly target?: string;
  readonly agentId?: string;
  readonly agentEpoch?: number;
  readonly allowedTools?: readonly string[];
  readonly [field: string]: unknown;
}

export interface ExtensionProposal {
  readonly workspaceId: string;
  readonly resourceGeneration: string;
  readonly revision: number;
  readonly proposalId: string;
  readonly change: ExtensionChange;
}

export type ReviewDecision = "inspect" | "approve" | "revoke";

const PROPOSAL_ID = /^[a-f0-9-]{36}$/;

function checkScope(host: ModelHost, workspaceId: string, generation: string, agent?: AgentScope): void {
  const view = host.getSnapshot().workspace;
  if (!view || view.workspaceId !== workspaceId || view.resourceGeneration !== generation) {
    throw new MessageKeyError(NOTICE.scopeChanged);
  }
  if (!host.has(CAPABILITY.extensions)) throw new MessageKeyError(SETTINGS_NOTICE.extensionsUnavailable);
  if (!agent) return;
  const listed = view.agents.find((entry) => entry.agentId === agent.agentId);
  if (!listed || listed.agentEpoch !== agent.agentEpoch || listed.state !== "active") {
    throw new MessageKeyError(NOTICE.scopeChanged);
  }
}

function agentScopeOf(change: ExtensionChange): AgentScope | undefined {
  if (change.target !== "agent") return undefined;
  return { agentId: String(change.agentId), agentEpoch: Number(change.agentEpoch) };
}

// Key order carries no meaning in JSON; everything else must match.
function canonicalJson(value: unknown): string {
  if (Array.isArray(value)) return `[${value.map(canonicalJson).join(",")}]`;
  if (isObject(value)) {
    const keys = Object.keys(value).sort();
    return `{${keys.map((key) => `${JSON.stringify(key)}:${canonicalJson(value[key])}`).join(",")}}`;
  }
  return JSON.stringify(value) ?? "null";
}

function withSortedTools(change: unknown): unknown {
  if (!isObject(change) || !Array.isArray(change.allowedTools)) return change;
  return { ...change, allowedTools: [...(change.allowedTools as string[])].sort() };
}

export async function extensions(host: ModelHost, workspaceId: string, generation: string, agent?: AgentScope): Promise<ExtensionView> {
  checkScope(host, workspaceId, generation, agent);
  const answer = agent
    ? await host.workspaceRequest("workspace.agents.extensions.list", { agentId: agent.agentId, agentEpoch: agent.agentEpoch })
    : await host.workspaceRequest("workspace.extensions.list");
  checkScope(host, workspaceId, generation, agent);
  return readExtensionView(answer, { workspaceId, resourceGeneration: generation, ...agent });
}

export async function proposeExtensions(
  host: ModelHost,
  change: ExtensionChange,
  expectedRevision: number,
  workspaceId: string,
  generation: string,
): Promise<ExtensionProposal> {
  checkScope(host, workspaceId, generation, agentScopeOf(change));
  const answer = await host.workspaceRequest("workspace.extensions.propose", { change, expectedRevision });
  const echoes =
    isObject(answer) &&
    answer.workspaceId === workspaceId &&
    answer.resourceGeneration === generation &&
    answer.revision === expectedRevision &&
    typeof answer.proposalId === "string" &&
    PROPOSAL_ID.test(answer.proposalId) &&
    canonicalJson(answer.change) === canonicalJson(withSortedTools(change));
  if (!echoes) throw new MessageKeyError(SETTINGS_NOTICE.extensionsSaveUnknown);
  return {
    workspaceId,
    resourceGeneration: generation,
    revision: expectedRevision,
    proposalId: answer.proposalId as string,
    change: answer.change as ExtensionChange,
  };
}

export async function approveExtensions(host: ModelHost, proposal: ExtensionProposal, approved: boolean): Promise<ExtensionView> {
  const agent = agentScopeOf(proposal.change);
  checkScope(host, proposal.workspaceId, proposal.resourceGeneration, agent);
  const answer = await host.workspaceRequest("workspace.extensions.approve", {
    proposalId: proposal.proposalId,
    approved,
    expectedRevision: proposal.revision,
  });
  checkScope(host, proposal.workspaceId, proposal.resourceGeneration, agent);
  return readExtensionView(answer, { workspaceId: proposal.workspaceId, resourceGeneration: proposal.resourceGeneration, ...agent });
}

function checkOwner(host: ModelHost, workspaceId: string, generation: string, recordId?: string): void {
  checkScope(host, workspaceId, generation);
  const view = host.getSnapshot().workspace!;
  // A conversation reviews only from the main agent's; a settings session has
  // no conversation and asks for the owner of the Workspace, whichever agent
  // the Core last selected.
  const owner = host.settingsOnly ? view.agents.find((entry) => entry.kind === "main") : view.agents.find((entry) => entry.agentId === view.selectedAgentId);
  if (!host.has(CAPABILITY.extensionsOwnerReview) || owner?.kind !== "main" || owner.state !== "active") {
    throw new MessageKeyError(SETTINGS_NOTICE.reviewOwnerRequired);
  }
  if (recordId === undefined) return;
  const known = host.reviewRecords.get(recordId);
  const fits = known && known.workspaceId === workspaceId && known.resourceGeneration === generation && known.epoch === host.epoch;
  if (!fits) throw new MessageKeyError(NOTICE.scopeChanged);
}

export async function mcpReviews(host: ModelHost, workspaceId: string, generation: string): Promise<ReviewList> {
  checkOwner(host, workspaceId, generation);
  const epoch = host.epoch;
  const list = readReviewList(await host.workspaceRequest("workspace.extensions.review.list"), {
    workspaceId,
    resourceGeneration: generation,
  });
  const records = host.reviewRecords;
  records.clear();
  for (const source of list.sources) {
    if (isRecordId(source.recordId)) records.set(source.recordId, { workspaceId, resourceGeneration: generation, epoch });
  }
  return list;
}

export async function describeMcpReview(host: ModelHost, recordId: string, workspaceId: string, generation: string): Promise<ReviewDetail> {
  checkOwner(host, workspaceId, generation, recordId);
  const answer = await host.workspaceRequest("workspace.extensions.review.describe", { recordId });
  return readReviewDetail(answer, { workspaceId, resourceGeneration: generation }, recordId);
}

export async function decideMcpReview(
  host: ModelHost,
  decision: ReviewDecision,
  recordId: string,
  workspaceId: string,
  generation: string,
): Promise<ReviewDetail> {
  checkOwner(host, workspaceId, generation, recordId);
  if (decision !== "inspect" && decision !== "approve" && decision !== "revoke") throw new MessageKeyError(NOTICE.scopeChanged);
  const answer = await host.workspaceRequest(`workspace.extensions.review.${decision}`, { recordId, confirmed: true });
  return readReviewDetail(answer, { workspaceId, resourceGeneration: generation }, recordId);
}

export async function cancelMcpReview(host: ModelHost, recordId: string, workspaceId: string, generation: string): Promise<void> {
  checkOwner(host, workspaceId, generation, recordId);
  await host.workspaceRequest("workspace.extensions.review.cancel", { recordId });
  host.reviewRecords.delete(recordId);
}
