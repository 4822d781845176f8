// The 31 hand-written blueprints, in catalogue order.

import type { TalentBlueprint } from "../talentTypes";
import { CURATED_BUSINESS } from "./curated/business";
import { CURATED_ENGINEERING } from "./curated/engineering";
import { CURATED_PRODUCT_AND_GROWTH } from "./curated/productAndGrowth";
import { CURATED_QUALITY_AND_OPERATIONS } from "./curated/qualityAndOperations";

export const CURATED_BLUEPRINTS: readonly TalentBlueprint[] = Object.freeze([
  ...CURATED_ENGINEERING,
  ...CURATED_PRODUCT_AND_GROWTH,
  ...CURATED_QUALITY_AND_OPERATIONS,
  ...CURATED_BUSINESS,
]);
