// Office artifacts: none yet in the sample.
#include "legacy/method_families.hpp"

namespace tavo::fake_engine {
namespace {

nlohmann::json list(const LegacyCall&) { return {{"artifacts", nlohmann::json::array()}}; }

}  // namespace

void add_artifact_methods(LegacyMethodTable& table) { table["artifact.list"] = list; }

}  // namespace tavo::fake_engine
