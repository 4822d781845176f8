// The schedule card that a recurring instruction opens instead of a send,
// shared by the composer (which opens it) and the thread (which shows it).
// One card at a time; it and its notice belong to the scope they were made in.

import { Store } from "../../../lib/store";
import type { ScheduleDraft } from "../../../ui/schedulePhrase/parseScheduleText";
import type { FeatureList } from "../../core/featureList";
import type { ScheduleInput } from "../../model/featureOperations";

export interface ScheduleCard {
  readonly id: string;
  readonly scope: string;
  readonly agentId: string;
  readonly draft: ScheduleDraft;
  // What the user typed, put back by Cancel.
  readonly typed: string;
}

export interface ScheduleNotice {
  readonly scope: string;
  readonly agentId: string;
  readonly name: string;
}

// The feature list with the scope it was read in.
export interface ScopedFeatureList extends FeatureList {
  readonly scope: string;
}

export interface ScheduleCardsState {
  readonly card: ScheduleCard | null;
  readonly notice: ScheduleNotice | null;
  readonly error: string;
  readonly creating: boolean;
  readonly features: ScopedFeatureList | null;
}

export interface ScheduleHost {
  listFeatures(): Promise<FeatureList | null>;
  saveSchedule(input: ScheduleInput, expectedRevision: number): Promise<FeatureList | null>;
}

const scoped = (list: FeatureList | null, scope: string): ScopedFeatureList | null => (list ? { ...list, scope } : null);

const errorText = (failure: unknown) =>
  failure instanceof Error ? ((failure as { messageKey?: string }).messageKey ?? failure.message) : String(failure);

const INITIAL: ScheduleCardsState = { card: null, notice: null, error: "", creating: false, features: null };

export class ScheduleCards extends Store<ScheduleCardsState> {
  private featureRead = 0;

  constructor() {
    super(INITIAL);
  }

  open(card: Omit<ScheduleCard, "id">, id: string = crypto.randomUUID()): void {
    this.set({ card: { ...card, id }, error: "", notice: null });
  }

  edit(draft: ScheduleDraft): void {
    const { card, creating } = this.getSnapshot();
    if (card && !creating) this.set({ card: { ...card, draft } });
  }

  // Gives back what the user typed.
  cancel(): string | null {
    const typed = this.getSnapshot().card?.typed ?? null;
    this.set({ card: null, error: "" });
    return typed;
  }

  async readFeatures(host: ScheduleHost, scope: string): Promise<ScopedFeatureList | null> {
    const read = ++this.featureRead;
    try {
      const features = scoped(await host.listFeatures(), scope);
      if (read === this.featureRead) this.set(features ? { features } : { error: "ws.scheduleDraft.unavailable" });
      return features;
    } catch (failure) {
      if (read === this.featureRead) this.set({ error: errorText(failure) });
      return null;
    }
  }

  async create(host: ScheduleHost, scope: string, agentId: string): Promise<void> {
    const card = this.getSnapshot().card;
    if (this.getSnapshot().creating || !card || card.scope !== scope || card.agentId !== agentId) return;
    this.set({ creating: true, error: "" });
    try {
      const features = this.getSnapshot().features?.scope === scope ? this.getSnapshot().features : await this.readFeatures(host, scope);
      if (!features) {
        this.set({ error: "ws.scheduleDraft.unavailable" });
        return;
      }
      const input: ScheduleInput = {
        id: card.id,
        name: card.draft.name.trim(),
        schedule: { kind: "cron", expr: card.draft.schedule.trim() },
        task: card.draft.task.trim(),
        tz: card.draft.tz.trim(),
        agentId: card.agentId,
        enabled: true,
      };
      try {
        this.created(card, scoped(await host.saveSchedule(input, features.revision), scope));
      } catch (failure) {
        // A save that failed on the wire may still have been carried out.
        const now = await this.readFeatures(host, scope);
        if (now?.schedules.some((entry) => entry.id === card.id && entry.agentId === card.agentId)) this.created(card, now);
        else this.set({ error: errorText(failure) });
      }
    } finally {
      this.set({ creating: false });
    }
  }

  /**
   * Takes a feature list read or written elsewhere (the colleague panel), so
   * the card and the panel share one list. An older revision of the same
   * scope never replaces a newer one.
   */
  adopt(list: FeatureList, scope: string): void {
    const held = this.getSnapshot().features;
    if (held && held.scope === scope && held.revision > list.revision) return;
    this.set({ features: { ...list, scope } });
  }

  // A new scope hides the old card and notice.
  forgetOtherScopes(scope: string): void {
    const { card, notice, features } = this.getSnapshot();
    if ((card && card.scope !== scope) || (notice && notice.scope !== scope) || (features && features.scope !== scope)) {
      this.set({
        card: card?.scope === scope ? card : null,
        notice: notice?.scope === scope ? notice : null,
        features: features?.scope === scope ? features : null,
        error: card?.scope === scope ? this.getSnapshot().error : "",
      });
    }
  }

  private created(card: ScheduleCard, features: ScopedFeatureList | null): void {
    this.set({
      card: null,
      error: "",
      notice: { scope: card.scope, agentId: card.agentId, name: card.draft.name.trim() },
      ...(features ? { features } : {}),
    });
  }

  private set(patch: Partial<ScheduleCardsState>): void {
    this.setSnapshot({ ...this.getSnapshot(), ...patch });
  }
}

const perModel = new WeakMap<object, ScheduleCards>();

export function scheduleCardsOf(model: object): ScheduleCards {
  let cards = perModel.get(model);
  if (!cards) {
    cards = new ScheduleCards();
    perModel.set(model, cards);
  }
  return cards;
}
