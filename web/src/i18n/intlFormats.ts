// Locale services kept once built. Building one reads the locale's data each
// time (a date format costs a few tenths of a millisecond in the window's
// engine), and lists format a time or compare a name for every row they show.

const built = new Map<string, unknown>();

function kept<T>(kind: string, locale: string | undefined, options: object | undefined, build: () => T): T {
  const key = `${kind}\u0000${locale ?? ""}\u0000${options ? JSON.stringify(options) : ""}`;
  const known = built.get(key);
  if (known !== undefined) return known as T;
  // A locale or option the service refuses throws here and is not kept.
  const made = build();
  built.set(key, made);
  return made;
}

export const collator = (locale?: string, options?: Intl.CollatorOptions): Intl.Collator =>
  kept("collator", locale, options, () => new Intl.Collator(locale, options));

export const dateTimeFormat = (locale?: string, options?: Intl.DateTimeFormatOptions): Intl.DateTimeFormat =>
  kept("date", locale, options, () => new Intl.DateTimeFormat(locale, options));

export const numberFormat = (locale?: string, options?: Intl.NumberFormatOptions): Intl.NumberFormat =>
  kept("number", locale, options, () => new Intl.NumberFormat(locale, options));

export const pluralRules = (locale?: string, options?: Intl.PluralRulesOptions): Intl.PluralRules =>
  kept("plural", locale, options, () => new Intl.PluralRules(locale, options));

export const listFormat = (locale?: string, options?: Intl.ListFormatOptions): Intl.ListFormat =>
  kept("list", locale, options, () => new Intl.ListFormat(locale, options));
