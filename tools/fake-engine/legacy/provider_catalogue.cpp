/*
 * Builds a fixed list of model providers once and finds entries in it by id. A shared helper gives
 * each provider the same fields, and the builder then adjusts those that differ, such as vision
 * models. The list is handed out as const and lives until the program ends, so callers may keep
 * references and pointers into it.
 */
#include "legacy/provider_catalogue.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

// Two fields are derived. A custom base URL is allowed for local providers and for "openai", and
// accounting is "local" only for local ones: ollama gets true and "local", deepseek gets false and
// "provider".
json entry(const char* id, const char* label, const char* location, const char* auth, const char* model,
           const char* base_url, json models) {
  // Starting from an explicit array makes an empty model list come out as [] and not null.
  json entries = json::array();
  for (const auto& name : models) entries.push_back({{"id", name}, {"effortLevels", {"low", "medium", "high"}}});
  return {{"id", id},
          {"label", label},
          {"location", location},
          {"auth", auth},
          {"defaultModel", model},
          {"defaultBaseURL", base_url},
          {"customBaseURL", std::string(location) == "local" || std::string(id) == "openai"},
          {"knownModels", models},
          {"knownModelEntries", entries},
          {"knownVisionModels", json::array()},
          {"accounting", {{"authority", std::string(location) == "local" ? "local" : "provider"}}}};
}

json build() {
  json token_plan = entry("token-plan", "Token Plan", "cloud", "api-key", "qwen3.8-max",
                          "https://token-plan.example.com/v1", {"qwen3.8-max", "qwen3.8-flash", "qwen3.7-max"});
  token_plan["knownVisionModels"] = {"qwen3.8-max", "qwen3.8-flash"};
  json coding =
      entry("volcengine-coding-plan", "Coding Plan", "cloud", "api-key", "ark-code-latest",
            "https://ark.example.com/api/coding/v3", {"ark-code-latest", "doubao-seed-2.1-pro", "glm-5.3", "kimi-k3"});
  json openai =
      entry("openai", "OpenAI", "cloud", "api-key", "gpt-5", "https://api.openai.com/v1", {"gpt-5", "gpt-5-mini"});
  openai["knownVisionModels"] = {"gpt-5", "gpt-5-mini"};
  json deepseek = entry("deepseek", "DeepSeek", "cloud", "api-key", "deepseek-chat", "https://api.deepseek.com",
                        {"deepseek-chat", "deepseek-reasoner"});
  json glm = entry("glm", "GLM", "cloud", "api-key", "glm-5.3", "https://open.bigmodel.example.com/api/paas/v4",
                   {"glm-5.3", "glm-5.3-flash"});
  glm["knownVisionModels"] = {"glm-5.3-flash"};
  json ollama = entry("ollama", "Ollama", "local", "none", "local-model", "http://127.0.0.1:11434/v1", json::array());
  json managed = entry("tavo-control", "Tavo Control", "managed", "oauth", "", "", json::array());
  json retired = entry("qwen", "Qwen (retired)", "cloud", "oauth", "qwen-max", "", {"qwen-max"});
  retired["legacy"] = true;
  // The elements are objects, so the braces make a JSON array, in the order that clients receive
  // it.
  return {token_plan, coding, openai, deepseek, glm, ollama, managed, retired};
}

}  // namespace

const json& provider_catalogue() {
  static const json catalogue = build();
  return catalogue;
}

// Matches the exact id and returns null for an unknown one, leaving the error to the caller.
const json* catalogue_entry(const std::string& id) {
  for (const auto& provider : provider_catalogue()) {
    if (provider["id"] == id) return &provider;
  }
  return nullptr;
}

}  // namespace tavo::fake_engine
