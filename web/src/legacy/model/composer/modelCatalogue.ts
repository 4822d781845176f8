// A conversation's model catalogue as `models.list` answers it, read
// defensively: what is in force, what may be chosen and what each model
// does with images.

import { isObject } from "../../../lib/json";
import type { ModelAttachmentCapabilities } from "./attachments";

export interface ModelEntry {
  readonly id: string;
  readonly providerId: string;
  readonly effortLevels: readonly string[];
  readonly capabilities: ModelAttachmentCapabilities | null;
}

export interface ModelCatalogue {
  readonly current: string;
  readonly currentAvailable: boolean;
  readonly entries: readonly ModelEntry[];
  readonly effort: string;
  readonly recommendedModel: string;
  readonly profileId: string;
  readonly capabilities: ModelAttachmentCapabilities | null;
}

const text = (value: unknown): string => (typeof value === "string" ? value : "");
const texts = (value: unknown): string[] => (Array.isArray(value) ? value.filter((entry): entry is string => typeof entry === "string") : []);

export function readCapabilities(value: unknown): ModelAttachmentCapabilities | null {
  if (!isObject(value) || !isObject(value.image) || typeof value.image.mode !== "string") return null;
  const { mode, maxBytes, viaModel } = value.image;
  return {
    image: {
      mode,
      ...(typeof maxBytes === "number" ? { maxBytes } : {}),
      ...(typeof viaModel === "string" && viaModel ? { viaModel } : {}),
    },
  };
}

export function readModelCatalogue(answer: unknown): ModelCatalogue | null {
  if (!isObject(answer)) return null;
  const entries: ModelEntry[] = Array.isArray(answer.entries)
    ? answer.entries
        .filter((entry): entry is Record<string, unknown> => isObject(entry) && typeof entry.id === "string" && entry.id !== "")
        .map((entry) => ({
          id: entry.id as string,
          providerId: text(entry.providerId),
          effortLevels: texts(entry.effortLevels),
          capabilities: readCapabilities(entry.attachmentCapabilities),
        }))
    : texts(answer.models).map((id) => ({ id, providerId: "", effortLevels: texts(answer.effortLevels), capabilities: null }));
  return {
    current: text(answer.current),
    currentAvailable: answer.currentAvailable !== false,
    entries,
    effort: text(answer.effort),
    recommendedModel: text(answer.recommendedModel),
    profileId: text(answer.profileId),
    capabilities: readCapabilities(answer.attachmentCapabilities),
  };
}

/** The image capabilities of a model of the catalogue; null when they are unknown. */
export function capabilitiesOf(catalogue: ModelCatalogue | null, model: string): ModelAttachmentCapabilities | null {
  if (!catalogue) return null;
  const entry = catalogue.entries.find((each) => each.id === model);
  if (entry?.capabilities) return entry.capabilities;
  return model === catalogue.current ? catalogue.capabilities : null;
}
