// The vertical extent of every transcript row, measured while it was in the
// page or estimated from the measured ones, and the rows a view needs.

export const OVERSCAN = 800;
const FALLBACK_PITCH = 120;

export interface RowRange {
  readonly start: number;
  readonly end: number;
}

// Pitch: from a row's top to the next row's top, so gaps and margins count.
export class RowHeights {
  private readonly measured = new Map<string, number>();
  private sum = 0;
  private last: { keys: readonly string[]; version: number; tops: number[] } | null = null;
  private version = 0;

  estimate(): number {
    return this.measured.size === 0 ? FALLBACK_PITCH : this.sum / this.measured.size;
  }

  /** Whether the pitch changed noticeably. */
  set(key: string, pitch: number): boolean {
    const old = this.measured.get(key);
    if (old !== undefined && Math.abs(old - pitch) < 1) return false;
    this.sum += pitch - (old ?? 0);
    this.measured.set(key, pitch);
    this.version += 1;
    return true;
  }

  clear(): void {
    this.measured.clear();
    this.sum = 0;
    this.version += 1;
  }

  /** Each row's top, with the whole height as the last entry. */
  offsets(keys: readonly string[]): readonly number[] {
    if (this.last?.keys === keys && this.last.version === this.version) return this.last.tops;
    const estimate = this.estimate();
    const tops = new Array<number>(keys.length + 1);
    let top = 0;
    keys.forEach((key, index) => {
      tops[index] = top;
      top += this.measured.get(key) ?? estimate;
    });
    tops[keys.length] = top;
    this.last = { keys, version: this.version, tops };
    return tops;
  }
}

/** The rows that meet the view from `top` to `bottom`, widened by the overscan. */
export function rowsInView(tops: readonly number[], top: number, bottom: number): RowRange {
  const count = tops.length - 1;
  const first = top - OVERSCAN;
  const last = bottom + OVERSCAN;
  let start = 0;
  while (start < count - 1 && tops[start + 1]! <= first) start += 1;
  let end = start;
  while (end < count && tops[end]! < last) end += 1;
  return { start, end: Math.max(end, Math.min(count, start + 1)) };
}
