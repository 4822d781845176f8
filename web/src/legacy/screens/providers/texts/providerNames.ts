// Display names of the providers the page knows, by language.

import type { WindowLocale } from "../../../model/window/LegacyWindowModel";

const NAMES: Readonly<Record<WindowLocale, Readonly<Record<string, string>>>> = {
  en: {
    anthropic: "Anthropic",
    "token-plan": "Alibaba Cloud Model Studio Token Plan",
    "minimax-token-plan": "MiniMax Token Plan",
    "volcengine-agent-plan": "Volcengine Ark Agent Plan",
    "volcengine-coding-plan": "Volcengine Ark Coding Plan",
    openai: "OpenAI / compatible",
    glm: "GLM (Zhipu)",
    deepseek: "DeepSeek",
    openrouter: "OpenRouter",
    ollama: "Ollama (local)",
    lmstudio: "LM Studio (local)",
  },
  zh: {
    anthropic: "Anthropic",
    "token-plan": "阿里云百炼 Token Plan",
    "minimax-token-plan": "MiniMax Token Plan",
    "volcengine-agent-plan": "火山方舟 Agent Plan",
    "volcengine-coding-plan": "火山方舟 Coding Plan",
    openai: "OpenAI / 兼容接口",
    glm: "GLM（智谱）",
    deepseek: "DeepSeek",
    openrouter: "OpenRouter",
    ollama: "Ollama（本地）",
    lmstudio: "LM Studio（本地）",
  },
};

/** The table's name, else the engine's label, else the caller's fallback, else the id. */
export function providerName(id: string, locale: WindowLocale, label?: string, fallback?: string): string {
  return NAMES[locale][id] || label || fallback || id;
}
