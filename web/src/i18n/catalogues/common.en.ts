// English texts of the shared words, in catalogue order.

const common = {
  "common.loading": "Loading…",
};

export type CommonKey = keyof typeof common;

export default common;
