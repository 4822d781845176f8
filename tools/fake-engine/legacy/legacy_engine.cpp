/*
 * Sends the engine's own events and builds the method, event and feature lists the rest of the
 * engine starts from. An event is first checked against the scenario's withheld names, then takes
 * its place in the event stream, and the live delivery passes it to the broadcast sink; `announce`
 * only postpones this to the main loop. LegacyProtocol looks its handlers up in the method table,
 * while the two name lists are defaults that a ListScript can replace, trim or extend. A handler
 * refuses a call through `fail`.
 */
#include "legacy/legacy_engine.hpp"

#include "base/main_loop_timer.hpp"
#include "jsonrpc/rpc_errors.hpp"
#include "legacy/method_families.hpp"

namespace tavo::fake_engine {

void LegacyEngine::emit(const std::string& method, nlohmann::json params) {
  // The check comes before `append`, so a withheld event takes no place in the stream either.
  // Names match whole: withholding "event.text" does not hold back "external.event.text".
  if (scenario.events.withholds(method)) return;
  delivery.deliver(stream.append(method, std::move(params)), broadcast);
}

void LegacyEngine::announce(const std::string& method, nlohmann::json params) {
  // A delay of 0 puts the send behind the code now running, so a handler can announce a change and
  // still have its answer go out first. The lambda owns its name and params, since the caller's
  // may be gone by then, but it holds a bare `this`: the engine must outlive the timer.
  run_after(0, [this, method, params = std::move(params)] { emit(method, params); });
}

// Built once, on the first call, and not changed afterwards. LegacyProtocol::handler gives out
// closures that refer to an entry in place, so erasing one later would leave them dangling. A new
// family's `add_` function must be called here for its methods to be found.
const LegacyMethodTable& legacy_method_table() {
  static const LegacyMethodTable table = [] {
    LegacyMethodTable methods;
    add_handshake_methods(methods);
    add_event_methods(methods);
    add_server_methods(methods);
    add_session_methods(methods);
    add_catalogue_methods(methods);
    add_directory_methods(methods);
    add_agent_methods(methods);
    add_agent_change_methods(methods);
    add_settings_methods(methods);
    add_task_methods(methods);
    add_turn_methods(methods);
    add_approval_methods(methods);
    add_delegated_methods(methods);
    add_automation_methods(methods);
    add_agent_team_methods(methods);
    add_artifact_methods(methods);
    add_presentation_methods(methods);
    add_collaboration_methods(methods);
    add_provider_methods(methods);
    add_organization_methods(methods);
    add_desk_methods(methods);
    add_settings_page_methods(methods);
    add_panel_methods(methods);
    add_connection_methods(methods);
    add_external_methods(methods);
    add_runtime_methods(methods);
    add_automation_change_methods(methods);
    return methods;
  }();
  return table;
}

// `emit` does not look at this list: an event missing from it would still be sent, only not
// announced by default. ListScript::announced keeps the order given here.
const std::vector<std::string>& legacy_event_names() {
  static const std::vector<std::string> names = {"event.session_changed",
                                                 "event.task_state",
                                                 "event.turn_end",
                                                 "event.turn_start",
                                                 "event.text",
                                                 "event.tool",
                                                 "event.notice",
                                                 "event.surface",
                                                 "event.diff",
                                                 "approval.request",
                                                 "event.task_approval_state",
                                                 "agent.question.request",
                                                 "agent.question.resolved",
                                                 "external.question.request",
                                                 "external.question.resolved",
                                                 "agent.approval.request",
                                                 "agent.approval.resolved",
                                                 "external.approval.request",
                                                 "external.approval.resolved",
                                                 "event.agent_state",
                                                 "external.event.turn_start",
                                                 "external.event.text",
                                                 "external.event.tool",
                                                 "external.event.notice",
                                                 "external.event.turn_end",
                                                 "external.event.command_committed",
                                                 "external.event.command_failed",
                                                 "external.event.terminal.frame",
                                                 "external.event.terminal.handoff_requested",
                                                 "external.event.terminal.handoff_cancelled",
                                                 "external.event.terminal.closed"};
  return names;
}

// These names are only a starting list; neither `emit` nor `serves_method` reads them. Withholding
// "coding.settings.v1" and adding "x.v1" announces the other names in this order, then "x.v1"
// last.
const std::vector<std::string>& legacy_feature_names() {
  static const std::vector<std::string> names = {"sessions.readonly-history.v1",
                                                 "workspace.collaboration.v1",
                                                 "workspace.collaboration.history.v1",
                                                 "workspace.collaboration.members.v1",
                                                 "workspace.collaboration.mentions.v1",
                                                 "agent.blueprint-provenance.v1",
                                                 "coding.settings.v1",
                                                 "mobile.desktop-authorization.qr.v1",
                                                 "mobile.session-publications.granular-capabilities.v2",
                                                 "external.sessions.launch-options.v1",
                                                 "external.sessions.terminal-mirror.v1",
                                                 "external.sessions.terminal-stream.v2",
                                                 "external.sessions.runtime-remove.v1",
                                                 "external.sessions.command-idempotency.durable.v2",
                                                 "external.questions.v1",
                                                 "external.delegated-interaction.v1",
                                                 "sessions.cross-profile-fork.v1",
                                                 "sessions.space-route.v1",
                                                 "composer.attachments.v1",
                                                 "automations.colleague-owner.v1"};
  return names;
}

// Leaves the handler by exception, so no `result` is produced and nothing after the call runs.
// `fail(-32001, "expired")` throws an RpcFailure made from {"code": -32001, "message": "expired"}.
void fail(int code, const std::string& message) { throw RpcFailure({{"code", code}, {"message", message}}); }

}  // namespace tavo::fake_engine
