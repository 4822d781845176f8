// Readings of a provider's error message, already in lower case with single
// spaces: is it a rate limit, or has the account run out of credit?

const RATE_LIMIT = [
  /\b(?:requests?|tokens?)\b.{0,50}?(?:\bper\b|\bminute|\bhour|\bday|\bsecond|\bquota|\blimit)/,
  /\b(?:rpm|tpm|rpd|tpd)\b/,
  /每.{0,8}?(?:秒|分钟|分鐘|小时|小時|天)/,
  /请求速率|請求速率/,
];

const CHINESE_EXHAUSTED = "(?:不足|耗尽|耗盡|用尽|用盡)";

const CREDIT_EXHAUSTED = [
  /(?:insufficient|exhausted|depleted|not enough).{0,20}?\b(?:credits?|balance|funds)\b/,
  /\b(?:credits?|balance|funds)\b.{0,30}?(?:exhausted|depleted|insufficient|used up|run out)/,
  new RegExp(`(?:积分|積分|余额|餘額|余額).{0,12}?${CHINESE_EXHAUSTED}`),
];

const QUOTA_EXHAUSTED = [
  /insufficient[\s_](?:account[\s_])?(?:quota|allowance)/,
  /(?:quota|allowance).{0,20}?(?:exhausted|depleted|used up|run out)/,
  /(?:exhausted|depleted|used up|run out).{0,20}?(?:quota|allowance)/,
  new RegExp(`(?:额度|額度|配额|配額).{0,12}?${CHINESE_EXHAUSTED}`),
];

export function readsAsRateLimit(message: string): boolean {
  return RATE_LIMIT.some((pattern) => pattern.test(message));
}

export function readsAsExhaustedCredit(message: string): boolean {
  if (CREDIT_EXHAUSTED.some((pattern) => pattern.test(message))) return true;
  // A rate limit often mentions its quota; that is no sign of an empty account.
  if (readsAsRateLimit(message)) return false;
  return QUOTA_EXHAUSTED.some((pattern) => pattern.test(message));
}

const SPENT_ALLOWANCE = [
  /(?:insufficient|exhausted|exceeded).{0,30}?(?:quota|credit|balance|allowance)/,
  /(?:quota|credit|balance|allowance).{0,30}?(?:insufficient|exhausted|exceeded)/,
  /(?:额度|余额).{0,12}?(?:不足|耗尽|用尽)/,
];

export function speaksOfSpentAllowance(message: string): boolean {
  return SPENT_ALLOWANCE.some((pattern) => pattern.test(message));
}

const UNSUPPORTED_MODEL = /model.{0,60}?(?:does not support|not supported|not found|unsupported)/;

export function speaksOfUnsupportedModel(message: string): boolean {
  return UNSUPPORTED_MODEL.test(message);
}
