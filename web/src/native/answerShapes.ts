// Shape checks for native answers: a typed service answers only what it has
// checked, so screens can rely on the types they are given.

export type ShapeCheck<T> = (value: unknown) => value is T;

export const isNull = (value: unknown): value is null => value === null;
export const isBoolean = (value: unknown): value is boolean => typeof value === "boolean";
export const isString = (value: unknown): value is string => typeof value === "string";
export const isStringOrNull = (value: unknown): value is string | null => value === null || typeof value === "string";
export const isNonNegativeInteger = (value: unknown): value is number =>
  typeof value === "number" && Number.isSafeInteger(value) && value >= 0;
export const isFiniteNumber = (value: unknown): value is number => typeof value === "number" && Number.isFinite(value);

export function isPlainObject(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

export function isArrayOf<T>(item: ShapeCheck<T>): ShapeCheck<T[]> {
  return (value: unknown): value is T[] => Array.isArray(value) && value.every(item);
}

export function isOneOf<const T extends string>(choices: readonly T[]): ShapeCheck<T> {
  return (value: unknown): value is T => typeof value === "string" && (choices as readonly string[]).includes(value);
}

/** An object whose listed fields pass their checks; other fields are allowed. */
export function isRecordOf<T extends object>(fields: { readonly [K in keyof T]-?: ShapeCheck<T[K]> }): ShapeCheck<T> {
  return (value: unknown): value is T =>
    isPlainObject(value) &&
    Object.entries(fields).every(([name, check]) => (check as ShapeCheck<unknown>)(value[name]));
}

export function orNull<T>(check: ShapeCheck<T>): ShapeCheck<T | null> {
  return (value: unknown): value is T | null => value === null || check(value);
}
