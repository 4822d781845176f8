// `server.shutdown`: accepted, then the engine closes its sockets, removes
// its record and exits; refused as busy while a task runs. A test refuses
// it with a scripted result.
#include "base/main_loop_timer.hpp"
#include "jsonrpc/rpc_errors.hpp"
#include "legacy/method_families.hpp"

namespace tavo::fake_engine {
namespace {

constexpr int kServerBusy = -32002;

nlohmann::json shutdown(const LegacyCall& call) {
  if (has_busy_session(call.engine.state)) fail(kServerBusy, "Tavo engine has running work; finish or stop it first");
  // Deferred, so the acceptance reaches the client before its socket closes.
  run_after(0, call.engine.shut_down);
  return {{"accepted", true}};
}

}  // namespace

void add_server_methods(LegacyMethodTable& table) { table["server.shutdown"] = shutdown; }

}  // namespace tavo::fake_engine
