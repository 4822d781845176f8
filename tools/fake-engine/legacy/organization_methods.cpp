// Enterprise connections enrolled with Tavo Control, and the vision-first
// image route bound to the active connection.
#include <algorithm>

#include "jsonrpc/rpc_params.hpp"
#include "legacy/method_families.hpp"
#include "legacy/provider_book.hpp"
#include "legacy/provider_catalogue.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

// The pointer leads into the book's own list, so writes through it change the stored entry, and
// adding or erasing entries can invalidate it. An unknown id fails the call, so callers do not
// test for null.
json* organization_of(ProviderBook& book, const std::string& id) {
  for (auto& organization : book.organizations) {
    if (organization["id"] == id) return &organization;
  }
  fail(-32602, "No enterprise connection has the id " + id + ".");
}

// A connection without an accessState counts as usable, since only the two named states are
// matched.
bool lapsed(const json& organization) {
  const std::string state = organization.value("accessState", "");
  return state == "expired" || state == "invalid";
}

// "https://control.example.com:8443/x" gives "control.example.com".
std::string host_of(const std::string& address) {
  auto start = address.find("://");
  // Without a scheme the search starts at 0. In the example above it starts at 8 and the port's
  // colon is at 27, which leaves the 19 characters of the host.
  start = start == std::string::npos ? 0 : start + 3;
  const auto end = address.find_first_of(":/?#", start);
  return address.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

json list(const LegacyCall& call) {
  optional_string_param(call.params, "cwd");
  auto answer = organization_list(call.engine);
  // Only this method adds the desk's organizations; the answers of enroll, use and remove leave
  // them out.
  add_desk_organizations(call.engine, answer["connections"]);
  return answer;
}

json enroll(const LegacyCall& call) {
  const auto code = string_param(call.params, "code");
  scripted_failure(call.engine, "settings.organizations.enroll", code);
  auto& book = provider_book(call.engine);
  // The code is checked before the book is touched, so a refused enrolment changes no entry.
  if (code != call.engine.scenario.providers.enrollment_code) {
    fail(-32000, "Tavo Control did not accept the one-time code " + code + ".");
  }
  const auto id = string_param(call.params, "id");
  const auto address = string_param(call.params, "gatewayUrl");
  json* known = nullptr;
  // An id that is already enrolled is updated in place and keeps its model, services and active
  // flag. Renewing a lapsed connection this way makes it valid again, so use accepts it.
  for (auto& organization : book.organizations) {
    if (organization["id"] == id) known = &organization;
  }
  if (!known) {
    book.organizations.push_back({{"id", id},
                                  {"active", false},
                                  {"model", "gpt-5"},
                                  {"availableModels", {"gpt-5", "gpt-5-mini"}},
                                  {"services", json::array()}});
    // The pointer is taken after the insertion, because growing the list may move its entries.
    known = &book.organizations.back();
  }
  (*known)["label"] = string_param(call.params, "label");
  (*known)["gatewayUrl"] = address;
  (*known)["gatewayHost"] = host_of(address);
  (*known)["accessState"] = "valid";
  (*known)["expiresAt"] = "2027-06-30T12:00:00Z";
  // A locked folder skips the activation without an error and the enrolment still succeeds,
  // whereas use fails in that case.
  if (call.params.value("activate", false) && !book.switch_locked) activate_organization(call.engine, id);
  return organization_list(call.engine);
}

json use(const LegacyCall& call) {
  auto& book = provider_book(call.engine);
  const auto id = string_param(call.params, "id");
  // The lock is checked before the id is looked up, so a locked folder gives the same error for
  // known and unknown ids.
  if (book.switch_locked) fail(-32000, "The current folder locks the active connection.");
  if (lapsed(*organization_of(book, id))) fail(-32001, "Organization access expired for " + id + ". Re-enroll it.");
  activate_organization(call.engine, id);
  return organization_list(call.engine);
}

json remove(const LegacyCall& call) {
  auto& book = provider_book(call.engine);
  const auto id = string_param(call.params, "id");
  // The flag is read before the erase, which invalidates the pointer. The lookup also refuses an
  // unknown id, so the erase below always has something to remove.
  const bool was_active = organization_of(book, id)->value("active", false);
  std::erase_if(book.organizations, [&](const json& entry) { return entry["id"] == id; });
  // Removing the active organization falls back to the first personal connection, or to an empty
  // id when there is none. Removing an inactive one leaves the active connection alone.
  if (was_active)
    activate_personal(call.engine, book.connections.empty() ? "" : book.connections.front().value("id", ""));
  return organization_list(call.engine);
}

json check(const LegacyCall& call) {
  auto& book = provider_book(call.engine);
  return {{"ok", !lapsed(*organization_of(book, string_param(call.params, "id")))}};
}

// The image models a vision route of this source and adapter may use.
json vision_models(ProviderBook& book, const std::string& source, const std::string& provider) {
  // A managed credential brings its own model list, but only for a source other than "custom".
  // Otherwise the catalogue decides: by the given provider for "custom", by the current
  // connection's provider for the rest. An unknown provider yields an empty list.
  if (source != "custom" && book.vision.value("usesManagedCredential", false)) return book.vision["availableModels"];
  const auto* entry = catalogue_entry(source == "custom" ? provider : book.current.value("provider", ""));
  return entry ? (*entry)["knownVisionModels"] : json::array();
}

json test_vision(const LegacyCall& call) {
  const auto key = optional_string_param(call.params, "apiKey").value_or("");
  scripted_failure(call.engine, "settings.vision.test", key);
  auto& book = provider_book(call.engine);
  const auto source = string_param(call.params, "source");
  const auto provider = optional_string_param(call.params, "provider").value_or("");
  if (source == "custom") {
    const auto* entry = catalogue_entry(provider);
    if (!entry) fail(-32602, "Unknown provider: " + provider);
    // A key configured earlier satisfies the test unless the call asks to clear it. With a
    // configured key, an empty apiKey and clearApiKey true, the answer is that a key is required.
    const bool kept = book.vision.value("apiKeyConfigured", false) && !call.params.value("clearApiKey", false);
    if ((*entry)["auth"] == "api-key" && key.empty() && !kept) {
      // A missing key is a normal answer with ok false, while an unknown provider fails the call
      // itself.
      return {{"ok", false}, {"models", json::array()}, {"error", "An API key is required for this interface."}};
    }
  }
  const json models = vision_models(book, source, provider);
  if (models.empty()) return {{"ok", false}, {"models", models}, {"error", "No image-capable models were found."}};
  return {{"ok", true}, {"models", models}};
}

json save_vision(const LegacyCall& call) {
  const auto key = optional_string_param(call.params, "apiKey").value_or("");
  scripted_failure(call.engine, "settings.vision.save", key);
  auto& book = provider_book(call.engine);
  auto& vision = book.vision;
  // A route without an editable member counts as editable.
  if (!vision.value("editable", true)) fail(-32000, "TAVO_VISION_* controls the image route.");
  vision["enabled"] = bool_param(call.params, "enabled");
  // Switching the route off changes only this flag, so its source, model and key state stay
  // recorded.
  if (vision["enabled"] == true) {
    const auto source = string_param(call.params, "source");
    const auto provider = optional_string_param(call.params, "provider").value_or(book.current.value("provider", ""));
    vision["source"] = source;
    vision["provider"] = provider;
    vision["model"] = string_param(call.params, "model");
    vision["baseURL"] = optional_string_param(call.params, "baseURL").value_or("");
    const bool cleared = call.params.value("clearApiKey", false);
    // Only whether a key exists is stored, not the key. An empty apiKey keeps the earlier state,
    // and clearApiKey wins even when a new key comes along in the same call.
    vision["apiKeyConfigured"] = !cleared && (!key.empty() || vision.value("apiKeyConfigured", false));
    vision["availableModels"] = vision_models(book, source, provider);
    vision["authorized"] = true;
  }
  return provider_record(call.engine);
}

}  // namespace

// Assigning by name means that a method registered earlier under the same name would be replaced.
void add_organization_methods(LegacyMethodTable& table) {
  table["settings.organizations.list"] = list;
  table["settings.organizations.enroll"] = enroll;
  table["settings.organizations.use"] = use;
  table["settings.organizations.remove"] = remove;
  table["settings.organizations.check"] = check;
  table["settings.vision.test"] = test_vision;
  table["settings.vision.save"] = save_vision;
}

}  // namespace tavo::fake_engine
