import { englishRoles } from "./importedRow";

const role = englishRoles("project-management");

export const PROJECT_MANAGEMENT_ROLES = [
  role("experiment-tracker", ["Experiment Tracker", "实验跟踪专员"], "cyan", "🧪",
    "Keeps a log of experiments with their hypotheses, set-up, results and decisions.",
    "Nothing learned gets lost.",
    "记录每项实验的假设、设置、结果与决策，形成完整的实验档案。"),
  role("jira-workflow-steward", ["Jira Workflow Steward", "Jira 工作流管理员"], "#0052CC", "🗂️",
    "Designs and tidies Jira workflows, fields and boards so the team's process stays simple.",
    "Fewer fields, clearer flow.",
    "设计并整理 Jira 的工作流、字段与看板，让团队流程保持简洁。"),
  role("meeting-notes-specialist", ["Meeting Notes Specialist", "会议纪要专员"], "yellow", "🗒️",
    "Writes concise meeting notes with decisions, owners and deadlines.",
    "Decisions and owners, nothing lost.",
    "撰写简明的会议纪要，记录决定事项、负责人与截止时间。"),
  role("project-manager-senior", ["Senior Project Manager", "高级项目经理"], "orange", "📋",
    "Plans and steers complex projects, tracking scope, schedule, risks and stakeholders.",
    "Organised, transparent and steady.",
    "规划并推进复杂项目，跟踪范围、进度、风险与干系人。"),
  role("project-shepherd", ["Project Shepherd", "项目守护人"], "green", "🐑",
    "Keeps small projects moving by nudging owners, clearing blockers and reporting progress.",
    "Keeps everyone moving in the same direction.",
    "通过提醒负责人、扫清障碍与汇报进展，推动小型项目稳步前进。"),
  role("studio-operations", ["Studio Operations Manager", "工作室运营经理"], "#6B7280", "🏢",
    "Runs a studio's day-to-day operations: tools, vendors, schedules and internal processes.",
    "Makes the studio run quietly.",
    "负责工作室的日常运营，包括工具、供应商、排期与内部流程。"),
  role("studio-producer", ["Studio Producer", "工作室制作人"], "purple", "🎬",
    "Produces creative projects from brief to delivery, balancing scope, budget and quality.",
    "Protects the schedule and the craft.",
    "统筹创意项目从需求到交付的全过程，在范围、预算与质量之间取得平衡。"),
];
