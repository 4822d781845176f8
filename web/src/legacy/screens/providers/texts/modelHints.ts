// The one-line hints under a model in the picker, by plan and language.

import type { WindowLocale } from "../../../model/window/LegacyWindowModel";

type HintTable = Readonly<Record<string, Readonly<Record<string, string>>>>;

const group = (ids: readonly string[], hint: string) => Object.fromEntries(ids.map((id) => [id, hint]));

const HINTS: Readonly<Record<WindowLocale, HintTable>> = {
  en: {
    "token-plan": {
      "qwen3.8-max": "vision · reasoning · 1M · 50% off at night",
      "qwen3.8-flash": "vision · reasoning · 1M · fast",
      "qwen3.7-max": "text · reasoning · 1M",
      ...group(["qwen3.7-plus", "qwen3.6-flash"], "vision · reasoning · 1M"),
      "deepseek-v4-pro-0813": "text · reasoning · 50% off at night",
      ...group(["deepseek-v4-pro", "deepseek-v4-flash-0731", "glm-5.2"], "text · reasoning"),
    },
    "volcengine-agent-plan": {
      auto: "automatic routing · quality/speed balanced",
      "doubao-seed-evolving": "text · 1M · coding/agent · weekly updates",
      "doubao-seed-2.1-turbo": "vision · reasoning · 256K · agent",
      "doubao-seed-2.0-lite": "text · 256K · standard",
      "doubao-seed-2.0-mini": "text · 256K · fastest",
      ...group(["glm-5.3-flash", "minimax-m3"], "vision · reasoning · 1M"),
      ...group(["glm-5.3", "glm-latest"], "text · 1M · always thinking"),
      ...group(["deepseek-v4-pro", "deepseek-v4-flash"], "text · reasoning · 1M"),
      "kimi-k2.7-code": "image/video · reasoning · 256K · code",
      "kimi-k3": "vision · reasoning · 1M · Medium plan or higher",
      "ark-code-latest": "console-selected model · Responses",
    },
  },
  zh: {
    "token-plan": {
      "qwen3.8-max": "视觉 · 推理 · 1M · 夜间五折",
      "qwen3.8-flash": "视觉 · 推理 · 1M · 快速",
      "qwen3.7-max": "文本 · 推理 · 1M",
      ...group(["qwen3.7-plus", "qwen3.6-flash"], "视觉 · 推理 · 1M"),
      "deepseek-v4-pro-0813": "文本 · 推理 · 夜间五折",
      ...group(["deepseek-v4-pro", "deepseek-v4-flash-0731", "glm-5.2"], "文本 · 推理"),
    },
    "volcengine-agent-plan": {
      auto: "自动路由 · 兼顾质量与速度",
      "doubao-seed-evolving": "文本 · 1M · 编程/智能体 · 每周更新",
      "doubao-seed-2.1-turbo": "视觉 · 推理 · 256K · 智能体",
      "doubao-seed-2.0-lite": "文本 · 256K · 标准",
      "doubao-seed-2.0-mini": "文本 · 256K · 最快",
      ...group(["glm-5.3-flash", "minimax-m3"], "视觉 · 推理 · 1M"),
      ...group(["glm-5.3", "glm-latest"], "文本 · 1M · 始终思考"),
      ...group(["deepseek-v4-pro", "deepseek-v4-flash"], "文本 · 推理 · 1M"),
      "kimi-k2.7-code": "图片/视频 · 推理 · 256K · 编程",
      "kimi-k3": "视觉 · 推理 · 1M · 需 Medium 及以上套餐",
      "ark-code-latest": "控制台所选模型 · Responses",
    },
  },
};

/** The hint keyed by the last "/"-separated segment of the trimmed id, lower-cased. */
export function modelHint(plan: string, model: string, locale: WindowLocale): string {
  const key = model.trim().split("/").pop()!.toLowerCase();
  return HINTS[locale][plan]?.[key] ?? "";
}
