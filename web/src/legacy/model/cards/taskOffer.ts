import { TOOL_FAMILIES, type ToolFamily } from "./taskApprovals";
import type { ApprovalItem } from "../turns/transcriptItems";

const MAX_SUMMARY = 4_000;
const MAX_DURATION_MS = 15 * 60 * 1000;

export interface OfferContext {
  readonly supported: boolean;
  readonly readOnly: boolean;
  readonly sessionId: string | null;
  readonly now: number;
}

/** Whether the card may offer "Allow for this task". */
export function offersTaskPermission(item: ApprovalItem, context: OfferContext): boolean {
  if (!context.supported || context.readOnly || !context.sessionId) return false;
  if (item.allowForTask !== true || item.presentation !== undefined) return false;
  const expires = item.expiresAt === undefined ? Number.NaN : Date.parse(item.expiresAt);
  if (!(expires > context.now)) return false;
  const offer = item.taskApproval;
  if (!offer) return false;
  const summary = offer.summary.trim();
  if (summary.length === 0 || offer.summary.length > MAX_SUMMARY) return false;
  if (!TOOL_FAMILIES.includes(offer.toolFamily as ToolFamily)) return false;
  return Number.isFinite(offer.durationMs) && offer.durationMs > 0 && offer.durationMs <= MAX_DURATION_MS;
}
