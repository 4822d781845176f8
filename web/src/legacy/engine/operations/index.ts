import { agentOperations, type AgentOperations } from "./agents";
import { approvalOperations, type ApprovalOperations } from "./approvals";
import { automationOperations, type AutomationOperations } from "./automation";
import { catalogueOperations, type CatalogueOperations } from "./catalogue";
import { codingSettingsOperations, type CodingSettingsOperations } from "./codingSettings";
import { collaborationOperations, type CollaborationOperations } from "./collaboration";
import { deskOperations, type DeskOperations } from "./desk";
import { externalSessionOperations, type ExternalSessionOperations } from "./externalSessions";
import { gatewayOperations, type GatewayOperations } from "./gateways";
import { learningOperations, type LearningOperations } from "./learning";
import { mobileOperations, type MobileOperations } from "./mobile";
import { officeOperations, type OfficeOperations } from "./office";
import { sessionOperations, type SessionOperations } from "./sessions";
import { settingsOperations, type SettingsOperations } from "./settings";
import { terminalOperations, type TerminalOperations } from "./terminal";

// One typed operation per engine method, grouped by family.
export type EngineOperations = SessionOperations &
  ApprovalOperations &
  ExternalSessionOperations &
  TerminalOperations &
  AgentOperations &
  CollaborationOperations &
  CatalogueOperations &
  CodingSettingsOperations &
  SettingsOperations &
  GatewayOperations &
  MobileOperations &
  LearningOperations &
  DeskOperations &
  AutomationOperations &
  OfficeOperations;

export const engineOperations: EngineOperations = {
  ...sessionOperations,
  ...approvalOperations,
  ...externalSessionOperations,
  ...terminalOperations,
  ...agentOperations,
  ...collaborationOperations,
  ...catalogueOperations,
  ...codingSettingsOperations,
  ...settingsOperations,
  ...gatewayOperations,
  ...mobileOperations,
  ...learningOperations,
  ...deskOperations,
  ...automationOperations,
  ...officeOperations,
};
