#pragma once
// Each family of the older engine's methods adds its entries to the table.
#include "legacy/legacy_engine.hpp"

namespace tavo::fake_engine {

// `initialize`.
void add_handshake_methods(LegacyMethodTable& table);
// `events.replay`, `events.ack`, `events.snapshot`.
void add_event_methods(LegacyMethodTable& table);
// `server.shutdown`.
void add_server_methods(LegacyMethodTable& table);
// `session.list`, `.create`, `.resume`, `.history`, `.fork`, `.rename`, `.archive`, `.delete`.
void add_session_methods(LegacyMethodTable& table);
// `plugins.list`, `skills.list`, `models.list`.
void add_catalogue_methods(LegacyMethodTable& table);
// The models a conversation's connection offers.
std::vector<std::string> conversation_models(LegacyEngine& engine, const LegacySession& session);
// `session.set-model`, `session.set-approval`, `files.search`.
void add_runtime_methods(LegacyMethodTable& table);
// `automation.validate`, `.add`, `.update`, `.toggle`, `.delete`.
void add_automation_change_methods(LegacyMethodTable& table);
// The sample's schedules owned by colleagues, one of them by a colleague not hired here.
void add_colleague_jobs(LegacyState& state);
// `spaces.list`, `spaces.use`.
void add_directory_methods(LegacyMethodTable& table);
// `agents.list`.
void add_agent_methods(LegacyMethodTable& table);
// `agents.create`, `.update-profile`, `.set-runtime`, `.archive`.
void add_agent_change_methods(LegacyMethodTable& table);
// `settings.wechat-group.stop` (served only when the scenario says).
void add_settings_methods(LegacyMethodTable& table);
// `session.interrupt`, and the busy conversations it ends.
void add_task_methods(LegacyMethodTable& table);
void mark_busy_sessions(LegacyState& state, const std::vector<BusyScript>& busy);
bool has_busy_session(const LegacyState& state);
// `session.submit`, `.send`, `.steer`, `.compact`, `.rewind`: turns.
void add_turn_methods(LegacyMethodTable& table);
// `approval.reply` (both forms), `session.task-approval.revoke`.
void add_approval_methods(LegacyMethodTable& table);
// `agent.question.reply`, `external.question.reply`, `agent.approval.reply`,
// `external.approval.reply`: each open request is answered once.
void add_delegated_methods(LegacyMethodTable& table);
// Keeps a delegated request a turn sent open for its reply method.
void record_delegated_request(LegacyState& state, const std::string& method, const nlohmann::json& params);
// The open delegated requests of one request event, for the snapshot.
nlohmann::json open_delegated_requests(const LegacyState& state, const std::string& method);
// `automation.list`.
void add_automation_methods(LegacyMethodTable& table);
// `session.agents.*` and `session.agent-rooms.*`: a conversation's agent team.
void add_agent_team_methods(LegacyMethodTable& table);
// `artifact.list`, `.import`, `.get`, `.revisions`, `.validate`, `.export`.
void add_artifact_methods(LegacyMethodTable& table);
// `presentation.*`: decks edited, checked, rendered and exported.
void add_presentation_methods(LegacyMethodTable& table);
// `workspace.collaboration.*`: the account's shared Workspaces.
void add_collaboration_methods(LegacyMethodTable& table);
// `settings.providers.*` and `settings.profiles.unpin`.
void add_provider_methods(LegacyMethodTable& table);
// `settings.organizations.*` and `settings.vision.*`.
void add_organization_methods(LegacyMethodTable& table);
// `desk.connections.list`, `desk.snapshot`, `desk.task.*`: the organization desk.
void add_desk_methods(LegacyMethodTable& table);
// The organizations only the desk scenario enrolls, after the others.
void add_desk_organizations(const LegacyEngine& engine, nlohmann::json& connections);
// `settings.coding.*`, `settings.computer.*`, `settings.decision.*`,
// `learning.*` and `plugins.set`.
void add_settings_page_methods(LegacyMethodTable& table);
// `project.panels`, `files.search`: a project folder's panels and files.
void add_panel_methods(LegacyMethodTable& table);
// `settings.gateways.*`, `mail.*`, `desk.taskbus.request`, `mobile.*`: the
// chat gateways, the company mailbox and the phone companion.
void add_connection_methods(LegacyMethodTable& table);
// `external.sources.list`, `external.sessions.*` with their terminal, and
// `session.coding-link.*`.
void add_external_methods(LegacyMethodTable& table);

}  // namespace tavo::fake_engine
