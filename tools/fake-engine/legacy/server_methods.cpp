// `server.shutdown`: accepted, then the engine closes its sockets, removes
// its record and exits. A test refuses it with a scripted result.
#include "base/main_loop_timer.hpp"
#include "legacy/method_families.hpp"

namespace tavo::fake_engine {
namespace {

nlohmann::json shutdown(const LegacyCall& call) {
  // Deferred, so the acceptance reaches the client before its socket closes.
  run_after(0, call.engine.shut_down);
  return {{"accepted", true}};
}

}  // namespace

void add_server_methods(LegacyMethodTable& table) { table["server.shutdown"] = shutdown; }

}  // namespace tavo::fake_engine
