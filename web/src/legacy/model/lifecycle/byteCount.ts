// A byte count as the update storage page writes it: "1.5 MB", "120 KB".

const UNITS = ["KB", "MB", "GB", "TB"] as const;

export function formatByteCount(value: number, locale: string): string {
  const bytes = Number.isFinite(value) && value > 0 ? value : 0;
  if (bytes < 1024) return `${Math.round(bytes)} B`;
  let amount = bytes / 1024;
  let unit = 0;
  while (amount >= 1024 && unit < UNITS.length - 1) {
    amount /= 1024;
    unit += 1;
  }
  const number = amount.toLocaleString(locale === "en" ? "en-US" : "zh-CN", { maximumFractionDigits: amount >= 100 ? 0 : 1 });
  return `${number} ${UNITS[unit]}`;
}
