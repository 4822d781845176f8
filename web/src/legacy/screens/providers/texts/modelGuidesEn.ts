// The Coding Plan's model guides, English: name, hint line, tone, three
// facts and a summary per model.

export type GuideTone = "recommended" | "advanced" | "balanced" | "fast";

export interface ModelGuideText {
  readonly name: string;
  readonly hint: string;
  readonly tone: GuideTone;
  readonly facts: readonly [string, string, string];
  readonly summary: string;
}

export const GUIDES_EN: Readonly<Record<string, ModelGuideText>> = {
  "ark-code-latest": { name: "Auto (recommended)", hint: "ark-code-latest · balances quality and speed · console managed", tone: "recommended", facts: ["Wire ID: ark-code-latest", "Console changes take about 3–5 minutes", "Best everyday default"], summary: "Choose this when you do not want to compare every model. Tavo uses the stable alias while Ark Console manages the concrete model and Auto routing." },
  "doubao-seed-evolving": { name: "Doubao Seed Evolving", hint: "long-running coding / agents · weekly updates · 1M", tone: "advanced", facts: ["1M context", "Up to 256K output", "Complex planning and tool use"], summary: "For evolving coding ability, complex orchestration, and long-running agent work. Its stable model ID receives frequent capability updates." },
  "doubao-seed-2.1-pro": { name: "Doubao Seed 2.1 Pro", hint: "complex development and deep analysis · 1M · 256K output", tone: "advanced", facts: ["1M context", "Up to 256K output", "Flagship general capability"], summary: "For complex reasoning, deep analysis, and longer multi-step development tasks." },
  "doubao-seed-2.1-lite": { name: "Doubao Seed 2.1 Lite", hint: "everyday coding · balanced quality and speed · 1M", tone: "balanced", facts: ["1M context", "Up to 256K output", "Balanced daily use"], summary: "For everyday coding, code explanation, and routine development with a balance of speed and quality." },
  "doubao-seed-2.0-mini": { name: "Doubao Seed 2.0 Mini", hint: "simple tasks and code completion · fastest · 256K", tone: "fast", facts: ["256K context", "Up to 128K output", "Speed first"], summary: "For small edits, code completion, and well-scoped simple tasks; not the first choice for complex long-running work." },
  "minimax-m3": { name: "MiniMax M3", hint: "agents, tool use, and multimodal work · 1M", tone: "advanced", facts: ["1M context", "Up to 128K output", "Image input"], summary: "For agent reasoning, tool use, code, and long-context tasks, with image input support." },
  "glm-5.3": { name: "GLM 5.3", hint: "hard coding tasks · always thinking · 1M · higher allowance use", tone: "advanced", facts: ["1M context", "Up to 128K output", "Thinking cannot be disabled"], summary: "For difficult problems and production-grade code delivery. Thinking is always on and allowance consumption is higher." },
  "glm-latest": { name: "GLM 5.3 (compatibility alias)", hint: "glm-latest · GLM 5.3 compatibility alias", tone: "advanced", facts: ["Existing-profile compatibility", "Always thinking", "Prefer glm-5.3 for new profiles"], summary: "Keeps existing glm-latest profiles working; prefer the explicit glm-5.3 ID for new profiles." },
  "glm-5.3-flash": { name: "GLM 5.3 Flash", hint: "everyday multimodal work · lower cost · 1M", tone: "balanced", facts: ["1M context", "Up to 128K output", "Image input"], summary: "For everyday development and routine agent work that needs image input, balancing capability and cost." },
  "deepseek-v4.1-flash": { name: "DeepSeek V4.1 Flash", hint: "multimodal agents and daily development · 1M · 384K output", tone: "balanced", facts: ["1M context", "Up to 384K output", "Image input"], summary: "For image understanding, everyday agent work, and development tasks that benefit from long output." },
  "deepseek-v4-flash": { name: "DeepSeek V4 Flash", hint: "fast, economical coding · 1M · optional thinking", tone: "fast", facts: ["1M context", "Up to 384K output", "Thinking can be toggled"], summary: "For routine coding where speed and economy matter; deep thinking can be disabled when it is unnecessary." },
  "deepseek-v4-pro": { name: "DeepSeek V4 Pro", hint: "complex agents and hard tasks · 1M · higher allowance use", tone: "advanced", facts: ["1M context", "Up to 384K output", "Thinking can be toggled"], summary: "For complex agent work and difficult problems. It is powerful, but consumes plan allowance more quickly." },
  "kimi-k2.7-code": { name: "Kimi K2.7 Code", hint: "coding specialist · image/video input · 256K", tone: "advanced", facts: ["256K context", "Up to 32K output including reasoning", "Image and video input"], summary: "For focused coding, reliable long-context instruction following, and development work with image or video input." },
  "kimi-k2.8-preview": { name: "Kimi K2.8 Preview", hint: "completion and routine development · efficient thinking · 1M", tone: "balanced", facts: ["1M context", "Text and image input", "Preview"], summary: "For code completion and routine development with efficient reasoning; this remains a preview model." },
  "kimi-k3": { name: "Kimi K3", hint: "software engineering and deep reasoning · vision · 1M · high allowance use", tone: "advanced", facts: ["1M context", "Up to 128K output", "Thinking cannot be disabled"], summary: "For frontier software engineering, knowledge work, and deep reasoning. Thinking is always on, so reserve it for complex tasks." },
};
