// Whether a text is a five-field cron rule the scheduler can run: minute,
// hour, day of month, month and weekday, each "*", a number, a range or a
// list of them, optionally stepped ("*/15", "8-18/2"). Names such as MON are
// not read.

const FIELDS: readonly (readonly [min: number, max: number])[] = [
  [0, 59],
  [0, 23],
  [1, 31],
  [1, 12],
  [0, 7],
];

const ITEM = /^(\*|(\d{1,2})(?:-(\d{1,2}))?)(?:\/(\d{1,2}))?$/;

function fieldFits(text: string, [min, max]: readonly [number, number]): boolean {
  return text.split(",").every((item) => {
    const match = ITEM.exec(item);
    if (!match) return false;
    const step = match[4] === undefined ? 1 : Number(match[4]);
    if (step < 1) return false;
    if (match[1] === "*") return true;
    const from = Number(match[2]);
    const to = match[3] === undefined ? from : Number(match[3]);
    return from >= min && to <= max && from <= to;
  });
}

export function isCronExpression(text: string): boolean {
  const fields = text.trim().split(/\s+/);
  return fields.length === FIELDS.length && fields.every((field, index) => fieldFits(field, FIELDS[index]!));
}
