/*
 * Reads the "collaboration" JSON into a CollaborationScript, checking each key's type on the way.
 * Absent keys keep the defaults of the struct, so an empty object is valid and scripts nothing.
 * The "refuse" and "patch" lists share one reader, and a flag picks whether an entry must carry a
 * code or an answer.
 */
#include "legacy/collaboration_script.hpp"

#include "base/scenario_keys.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

constexpr const char* kWhere = "legacy.collaboration";

// Both bounds stop at 1,000,000, so the `from + count` in covers() stays within an int. An entry
// with "from" 3 and "count" 2 covers calls 3 and 4.
std::vector<CollaborationCallScript> call_scripts(const json& list, const std::string& where, bool refusing) {
  const char* expected = refusing ? "an array of {\"method\", \"code\", \"from\", \"count\"}"
                                  : "an array of {\"method\", \"answer\", \"from\", \"count\"}";
  if (!list.is_array()) bad_key(where, expected);
  std::vector<CollaborationCallScript> out;
  for (const auto& entry : list) {
    // An entry that is no object is treated like one without a method, so both end in the same
    // complaint.
    const auto* method = entry.is_object() ? member(entry, "method") : nullptr;
    if (!method || !method->is_string()) bad_key(where, expected);
    CollaborationCallScript script;
    script.method = method->get<std::string>();
    script.from = bounded_integer(entry, "from", where, 1, 1'000'000).value_or(1);
    script.count = bounded_integer(entry, "count", where, 1, 1'000'000).value_or(1);
    if (refusing) {
      const auto* code = member(entry, "code");
      if (!code || !code->is_string()) bad_key(where + ".code", "an engine code");
      script.code = code->get<std::string>();
    } else {
      const auto* answer = member(entry, "answer");
      if (!answer || !answer->is_object()) bad_key(where + ".answer", "an object");
      script.answer = *answer;
    }
    out.push_back(std::move(script));
  }
  return out;
}

}  // namespace

CollaborationScript load_collaboration_script(const json& doc) {
  if (!doc.is_object()) bad_key(kWhere, "an object");
  CollaborationScript script;
  if (const auto* role = member(doc, "role")) {
    // A role that is not a string equals none of the three names, so it is refused here and the
    // get below only sees a string.
    if (*role != "OWNER" && *role != "ADMIN" && *role != "MEMBER") {
      bad_key(std::string(kWhere) + ".role", "\"OWNER\", \"ADMIN\" or \"MEMBER\"");
    }
    script.role = role->get<std::string>();
  }
  if (const auto* refuse = member(doc, "refuse")) {
    script.refuse = call_scripts(*refuse, std::string(kWhere) + ".refuse", true);
  }
  if (const auto* patch = member(doc, "patch")) {
    script.patch = call_scripts(*patch, std::string(kWhere) + ".patch", false);
  }
  script.stale_history = flag(doc, "staleHistory", kWhere);
  script.stale_members = flag(doc, "staleMembers", kWhere);
  return script;
}

}  // namespace tavo::fake_engine
