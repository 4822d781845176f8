#pragma once
// The older engine's colleague records as its answers carry them: the
// catalogue of the active Space and the runtimes a colleague may run on.
#include <nlohmann/json.hpp>
#include <string>

#include "legacy/legacy_state.hpp"

namespace tavo::fake_engine {

// `agents`, `runtimeOptions` and `dismissedAgentRefs` of the active Space.
nlohmann::json agent_catalog(const LegacyState& state);
nlohmann::json agent_runtime_options();
// Whether `id` is an offered runtime that is available.
bool agent_runtime_available(const std::string& id);
// The runtime record of a colleague of `space_id` running on `runtime_id`.
nlohmann::json agent_runtime_record(const std::string& ref, const std::string& space_id, const std::string& runtime_id,
                                    long long revision);

}  // namespace tavo::fake_engine
