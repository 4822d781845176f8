// The Coding Plan's model guides, Chinese.

import type { ModelGuideText } from "./modelGuidesEn";

export const GUIDES_ZH: Readonly<Record<string, ModelGuideText>> = {
  "ark-code-latest": { name: "自动（推荐）", hint: "ark-code-latest · 兼顾质量与速度 · 由控制台管理", tone: "recommended", facts: ["接口 ID：ark-code-latest", "控制台修改约 3–5 分钟生效", "日常最佳默认"], summary: "不想逐一比较模型时选它。Tavo 使用稳定别名，具体模型与自动路由由方舟控制台管理。" },
  "doubao-seed-evolving": { name: "豆包 Seed Evolving", hint: "长时编程 / 智能体 · 每周更新 · 1M", tone: "advanced", facts: ["1M 上下文", "最多 256K 输出", "复杂规划与工具调用"], summary: "适合持续进化的编程能力、复杂编排与长时智能体工作。其稳定模型 ID 会频繁获得能力更新。" },
  "doubao-seed-2.1-pro": { name: "豆包 Seed 2.1 Pro", hint: "复杂开发与深度分析 · 1M · 256K 输出", tone: "advanced", facts: ["1M 上下文", "最多 256K 输出", "旗舰级通用能力"], summary: "适合复杂推理、深度分析与较长的多步开发任务。" },
  "doubao-seed-2.1-lite": { name: "豆包 Seed 2.1 Lite", hint: "日常编程 · 兼顾质量与速度 · 1M", tone: "balanced", facts: ["1M 上下文", "最多 256K 输出", "均衡的日常之选"], summary: "适合日常编程、代码讲解与常规开发，速度与质量兼顾。" },
  "doubao-seed-2.0-mini": { name: "豆包 Seed 2.0 Mini", hint: "简单任务与代码补全 · 最快 · 256K", tone: "fast", facts: ["256K 上下文", "最多 128K 输出", "速度优先"], summary: "适合小改动、代码补全和范围明确的简单任务；不是复杂长时工作的首选。" },
  "minimax-m3": { name: "MiniMax M3", hint: "智能体、工具调用与多模态工作 · 1M", tone: "advanced", facts: ["1M 上下文", "最多 128K 输出", "支持图片输入"], summary: "适合智能体推理、工具调用、编程与长上下文任务，并支持图片输入。" },
  "glm-5.3": { name: "GLM 5.3", hint: "高难编程任务 · 始终思考 · 1M · 额度消耗较高", tone: "advanced", facts: ["1M 上下文", "最多 128K 输出", "无法关闭思考"], summary: "适合难题与生产级代码交付。思考始终开启，额度消耗较高。" },
  "glm-latest": { name: "GLM 5.3（兼容别名）", hint: "glm-latest · GLM 5.3 兼容别名", tone: "advanced", facts: ["兼容已有配置", "始终思考", "新配置请用 glm-5.3"], summary: "让已有的 glm-latest 配置继续可用；新配置请使用明确的 glm-5.3 ID。" },
  "glm-5.3-flash": { name: "GLM 5.3 Flash", hint: "日常多模态工作 · 成本较低 · 1M", tone: "balanced", facts: ["1M 上下文", "最多 128K 输出", "支持图片输入"], summary: "适合需要图片输入的日常开发与常规智能体工作，兼顾能力与成本。" },
  "deepseek-v4.1-flash": { name: "DeepSeek V4.1 Flash", hint: "多模态智能体与日常开发 · 1M · 384K 输出", tone: "balanced", facts: ["1M 上下文", "最多 384K 输出", "支持图片输入"], summary: "适合图片理解、日常智能体工作，以及需要长输出的开发任务。" },
  "deepseek-v4-flash": { name: "DeepSeek V4 Flash", hint: "快速、经济的编程 · 1M · 可选思考", tone: "fast", facts: ["1M 上下文", "最多 384K 输出", "可切换思考"], summary: "适合看重速度与经济性的常规编程；不需要时可关闭深度思考。" },
  "deepseek-v4-pro": { name: "DeepSeek V4 Pro", hint: "复杂智能体与难题 · 1M · 额度消耗较高", tone: "advanced", facts: ["1M 上下文", "最多 384K 输出", "可切换思考"], summary: "适合复杂智能体工作与难题。能力强，但消耗套餐额度更快。" },
  "kimi-k2.7-code": { name: "Kimi K2.7 Code", hint: "编程专长 · 图片/视频输入 · 256K", tone: "advanced", facts: ["256K 上下文", "最多 32K 输出（含推理）", "支持图片与视频输入"], summary: "适合专注的编程、可靠的长上下文指令遵循，以及带图片或视频输入的开发工作。" },
  "kimi-k2.8-preview": { name: "Kimi K2.8 预览版", hint: "补全与常规开发 · 高效思考 · 1M", tone: "balanced", facts: ["1M 上下文", "文本与图片输入", "预览版"], summary: "适合代码补全与常规开发，推理高效；目前仍是预览模型。" },
  "kimi-k3": { name: "Kimi K3", hint: "软件工程与深度推理 · 视觉 · 1M · 额度消耗高", tone: "advanced", facts: ["1M 上下文", "最多 128K 输出", "无法关闭思考"], summary: "适合前沿软件工程、知识工作与深度推理。思考始终开启，请留给复杂任务。" },
};
