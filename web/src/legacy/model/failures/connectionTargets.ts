// Which saved connection an id names, and whether a conversation's history
// can move to it: native images need a target that reads images.

export interface SavedConnection {
  readonly id: string;
  readonly imageInput?: string;
  readonly [key: string]: unknown;
}

export interface ConnectionTarget {
  readonly kind: "organization" | "personal";
  readonly connection: SavedConnection;
}

export function resolveConnectionTarget(
  id: string,
  organization: readonly SavedConnection[],
  personal: readonly SavedConnection[],
): ConnectionTarget | null {
  if (!id) return null;
  const fromOrganization = organization.find((connection) => connection.id === id);
  if (fromOrganization) return { kind: "organization", connection: fromOrganization };
  const fromPersonal = personal.find((connection) => connection.id === id);
  return fromPersonal ? { kind: "personal", connection: fromPersonal } : null;
}

interface HistoryAttachment {
  readonly kind?: unknown;
  readonly strategy?: unknown;
}

export interface HistoryItem {
  readonly role?: unknown;
  readonly pendingId?: unknown;
  readonly attachments?: readonly HistoryAttachment[];
}

export function historyHasNativeImages(history: readonly HistoryItem[]): boolean {
  return history.some(
    (item) =>
      item.role === "user" &&
      item.pendingId === undefined &&
      (item.attachments ?? []).some(
        (attachment) => attachment.kind === "image" && (attachment.strategy === undefined || attachment.strategy === "native-image"),
      ),
  );
}

export function acceptsHistory(target: ConnectionTarget, nativeImages: boolean): boolean {
  return !nativeImages || target.connection.imageInput === "supported";
}
