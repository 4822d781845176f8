#pragma once
// The desk's workflow: which states a task may move to, and what the engine
// refuses of a claim or a move. Each check answers the refusal's message,
// or nothing when the change may go ahead.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace tavo::fake_engine {

bool is_desk_state(const std::string& state);
const std::vector<std::string>& desk_targets(const std::string& from);

bool desk_claim_expired(const nlohmann::json& task, long long now_ms);

std::optional<std::string> refuse_claim(const nlohmann::json& task, long long now_ms);
std::optional<std::string> refuse_ack(const nlohmann::json& task, const nlohmann::json& actor);

struct DeskMove {
  std::string target;
  std::string note;
  std::string release_version;
  std::string verification_steps;
  std::optional<long long> claim_fence;
};

std::optional<std::string> refuse_move(const nlohmann::json& task, const nlohmann::json& actor, const DeskMove& move,
                                       long long now_ms);

}  // namespace tavo::fake_engine
