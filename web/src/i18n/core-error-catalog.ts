// The Workspace Core's error codes, each with its message key and parameter names.

export interface CoreErrorRow {
  readonly code: string;
  readonly key: string;
  readonly params: readonly string[];
}

const CODES = [
  "request_failed",
  "unauthorized",
  "locale_invalid",
  "request_invalid",
  "parameters_invalid",
  "fields_unsupported",
  "method_unsupported",
  "capabilities_invalid",
  "workspace_create_invalid",
  "workspace_required",
  "workspace_select_invalid",
  "workspace_rename_invalid",
  "workspace_unavailable",
  "workspace_revoked",
  "workspace_generation_changed",
  "workspace_catalog_changed",
  "workspace_directory_changed",
  "workspace_closing",
  "workspace_restarting",
  "restart_approval_required",
  "restart_busy",
  "update_lease_changed",
  "update_lease_invalid",
  "agent_select_invalid",
  "agent_unavailable",
  "agent_catalog_changed",
  "agent_username_retained",
  "agent_changed",
  "agent_archived",
  "agent_name_invalid",
  "agent_name_unchanged",
  "agent_main_protected",
  "agent_lifecycle_changed",
  "agent_permission_invalid",
  "agent_form_invalid",
  "agent_runtime_unavailable",
  "agent_lifecycle_busy",
  "agent_running",
  "run_draining",
  "view_changed",
  "question_changed",
  "question_pause_changed",
  "question_specific_answer",
  "question_answer_missing",
  "question_async_expired",
  "question_async_empty",
  "question_async_changed",
  "message_invalid",
  "message_duplicate_changed",
  "message_outcome_unknown",
  "message_source_invalid",
  "resume_unavailable",
  "runaway_choice_required",
  "connection_invalid",
  "connection_select_invalid",
  "connection_models_invalid",
  "connection_unavailable",
  "connection_reauthorization",
  "connection_expired",
  "connection_delete_approval",
  "credential_cleanup_approval",
  "connection_import_approval",
  "connection_migration_approval",
  "runtime_approval_required",
  "runtime_login_source_invalid",
  "runtime_approval_invalid",
  "runtime_operation_invalid",
  "runtime_form_colleague_invalid",
  "runtime_confirmation_invalid",
  "runtime_model_invalid",
  "native_reset_approval",
  "native_view_changed",
  "native_reset_busy",
  "native_state_changed",
  "native_pending_task",
  "native_audit_full",
  "native_conversation_changed",
  "media_path_invalid",
  "media_unavailable",
  "group_members_invalid",
  "group_roster_changed",
  "group_proposal_invalid",
  "channel_invalid",
  "channel_view_changed",
  "channel_member_required",
  "schedule_invalid",
  "schedule_colleague_unavailable",
  "schedule_running",
  "skill_invalid",
  "skill_fork_approval",
  "extension_source_invalid",
  "extension_colleague_changed",
  "extension_view_unavailable",
  "extension_review_invalid",
  "state_changed",
  "state_full",
  "archive_confirmation_required",
  "archive_drain_timeout",
  "archive_cleanup_failed",
  "archive_schedule_rollback_failed",
  "permission_tier_unavailable_on_platform",
  "native_engine_unsupported_on_platform",
] as const;

export type CoreErrorCode = (typeof CODES)[number];

export const CoreErrorCatalog: readonly CoreErrorRow[] = CODES.map((code) => ({
  code,
  key: `core.error.${code}`,
  params: [],
}));

const rowsByCode = new Map(CoreErrorCatalog.map((row) => [row.code, row]));
const rowsByKey = new Map(CoreErrorCatalog.map((row) => [row.key, row]));

export function coreErrorRow(code: string): CoreErrorRow | undefined {
  return rowsByCode.get(code);
}

export function coreErrorRowForKey(key: string): CoreErrorRow | undefined {
  return rowsByKey.get(key);
}
