// The departments of the talent catalogue, in the order the market lists them.

import type { LocalizedText, TalentDepartmentId } from "./talentTypes";

export interface TalentDepartment {
  readonly id: TalentDepartmentId | "all";
  readonly label: LocalizedText;
  readonly mark: string;
}

const department = (id: TalentDepartment["id"], en: string, zh: string, mark: string): TalentDepartment =>
  Object.freeze({ id, label: Object.freeze({ en, zh }), mark });

export const TALENT_DEPARTMENTS: readonly TalentDepartment[] = Object.freeze([
  department("all", "All talent", "全部人才", "✦"),
  department("leadership", "Leadership", "公司经营", "♛"),
  department("people", "People / HR", "人事组织", "♟"),
  department("finance", "Finance", "财务", "¥"),
  department("sales", "Sales", "销售", "↗"),
  department("healthcare", "Healthcare", "医疗健康", "✚"),
  department("marketing", "Marketing", "市场营销", "◉"),
  department("paid-media", "Paid Media", "广告投放", "◎"),
  department("support", "Support", "客户与运营支持", "☏"),
  department("product", "Product", "产品", "◇"),
  department("design", "Design", "设计", "✎"),
  department("project-management", "Project Management", "项目管理", "☷"),
  department("engineering", "Engineering", "工程研发", "⌘"),
  department("testing", "Testing", "测试质量", "◆"),
  department("security", "Security", "安全", "▣"),
  department("legal", "Legal & Compliance", "法务合规", "§"),
  department("supply-chain", "Supply Chain", "供应链", "⇄"),
  department("academic", "Academic", "学术研究", "⌁"),
  department("gis", "GIS", "地理信息", "⌖"),
  department("game-development", "Game Development", "游戏开发", "♜"),
  department("spatial-computing", "Spatial Computing", "空间计算", "⬡"),
  department("specialized", "Specialized", "专业服务", "✦"),
]);

export function departmentLabel(id: TalentDepartmentId): LocalizedText {
  return TALENT_DEPARTMENTS.find((entry) => entry.id === id)!.label;
}
