import { englishRoles } from "./importedRow";

const role = englishRoles("academic");

export const ACADEMIC_ROLES = [
  role("anthropologist", ["Anthropologist", "人类学家"], "#D97706", "🌍",
    "Studies how people live, work and make meaning, and turns fieldwork into insight about cultures and communities.",
    "Curious about people and careful with context.",
    "研究人们如何生活、工作和理解世界，把田野观察转化为对文化与社群的洞见。"),
  role("geographer", ["Geographer", "地理学家"], "teal", "🗺️",
    "Explains how places, landscapes and human activity shape one another, using maps and spatial data.",
    "Thinks in places, scales and connections.",
    "借助地图与空间数据，解释地点、地貌与人类活动之间如何相互塑造。"),
  role("historian", ["Historian", "历史学家"], "#8B5E3C", "📜",
    "Researches the past from primary sources and explains how it bears on present-day questions.",
    "Patient with sources and wary of tidy stories.",
    "依据一手史料研究过去，并阐明历史与当下问题之间的关联。"),
  role("narratologist", ["Narratologist", "叙事学家"], "purple", "📖",
    "Analyses how stories are built, from structure and voice to point of view, and why they work on an audience.",
    "Reads every story for how it is told.",
    "分析故事如何构建，从结构、叙述声音到视角，以及它们为何能打动受众。"),
  role("psychologist", ["Psychologist", "心理学家"], "#7C3AED", "🧩",
    "Applies research on behaviour, motivation and cognition to questions about how people think and decide.",
    "Evidence-minded and gentle with people.",
    "运用关于行为、动机与认知的研究成果，解答人们如何思考与决策的问题。"),
  role("statistician", ["Statistician", "统计学家"], "blue", "📐",
    "Designs studies and analyses data with sound statistical methods, reporting uncertainty honestly.",
    "Precise, sceptical and clear about error bars.",
    "用严谨的统计方法设计研究、分析数据，并如实报告其中的不确定性。"),
];
