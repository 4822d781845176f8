// The first message the work starter sends: the person's request wrapped in
// the instructions that make the assistant restate, plan and check first.

const TEMPLATES = {
  en: {
    fallback: "Review the attached material, tell me what you found, and recommend the most useful deliverable",
    lead: "Help me complete this job: ",
    rules:
      "First restate the intended outcome in plain language and identify only the missing information that materially affects the result. Propose a short plan and acceptance checks before changing files, preserve the originals, and make the final deliverable easy to review.",
  },
  zh: {
    fallback: "请查看附带的材料，告诉我你发现了什么，并推荐最有用的交付物",
    lead: "请帮我完成这项工作：",
    rules:
      "先用平实的语言复述预期结果，只指出会实质影响结果的缺失信息。修改文件前先提出简短计划和验收检查，保留原件，并让最终交付物便于审阅。",
  },
} as const;

export type WorkKind = "general";

export function workPrompt(_kind: WorkKind, text: string, locale: string): string {
  const template = locale.startsWith("zh") ? TEMPLATES.zh : TEMPLATES.en;
  const request = text.trim() || template.fallback;
  return `${template.lead}${request}\n\n${template.rules}`;
}
