// The 308 imported community entries, in table order: the English catalogue
// by division, then the roles of the Chinese edition.

import type { ImportedTalentEntry } from "../talentTypes";
import { ACADEMIC_ROLES } from "./imported/academic";
import { CHINESE_EDITION_ROLES_A } from "./imported/chineseEditionA";
import { CHINESE_EDITION_ROLES_B } from "./imported/chineseEditionB";
import { CHINESE_EDITION_ROLES_C } from "./imported/chineseEditionC";
import { DESIGN_ROLES } from "./imported/design";
import { ENGINEERING_ROLES_A } from "./imported/engineeringA";
import { ENGINEERING_ROLES_B } from "./imported/engineeringB";
import { ENGINEERING_ROLES_C } from "./imported/engineeringC";
import { FINANCE_ROLES } from "./imported/finance";
import { GAME_DEVELOPMENT_ROLES } from "./imported/gameDevelopment";
import { GIS_ROLES } from "./imported/gis";
import { HEALTHCARE_ROLES } from "./imported/healthcare";
import { MARKETING_ROLES_A } from "./imported/marketingA";
import { MARKETING_ROLES_B } from "./imported/marketingB";
import { PAID_MEDIA_ROLES } from "./imported/paidMedia";
import { PRODUCT_ROLES } from "./imported/product";
import { PROJECT_MANAGEMENT_ROLES } from "./imported/projectManagement";
import { SALES_ROLES } from "./imported/sales";
import { SECURITY_ROLES } from "./imported/security";
import { SPATIAL_COMPUTING_ROLES } from "./imported/spatialComputing";
import { SPECIALIZED_ROLES_A } from "./imported/specializedA";
import { SPECIALIZED_ROLES_B } from "./imported/specializedB";
import { SPECIALIZED_ROLES_C } from "./imported/specializedC";
import { SUPPORT_ROLES } from "./imported/support";
import { TESTING_ROLES } from "./imported/testing";

export const IMPORTED_ENTRIES: readonly ImportedTalentEntry[] = Object.freeze([
  ...ACADEMIC_ROLES,
  ...DESIGN_ROLES,
  ...ENGINEERING_ROLES_A,
  ...ENGINEERING_ROLES_B,
  ...ENGINEERING_ROLES_C,
  ...FINANCE_ROLES,
  ...GAME_DEVELOPMENT_ROLES,
  ...GIS_ROLES,
  ...HEALTHCARE_ROLES,
  ...MARKETING_ROLES_A,
  ...MARKETING_ROLES_B,
  ...PAID_MEDIA_ROLES,
  ...PRODUCT_ROLES,
  ...PROJECT_MANAGEMENT_ROLES,
  ...SALES_ROLES,
  ...SECURITY_ROLES,
  ...SPATIAL_COMPUTING_ROLES,
  ...SPECIALIZED_ROLES_A,
  ...SPECIALIZED_ROLES_B,
  ...SPECIALIZED_ROLES_C,
  ...SUPPORT_ROLES,
  ...TESTING_ROLES,
  ...CHINESE_EDITION_ROLES_A,
  ...CHINESE_EDITION_ROLES_B,
  ...CHINESE_EDITION_ROLES_C,
]);
