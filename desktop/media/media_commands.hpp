#pragma once
// The front-end commands of media and local files, each decoding its own
// arguments. Download, open, reveal and export run as tasks (they wait on
// the engine and the dialog); the other four run on the main thread.
#include "commands/command.hpp"

namespace tavo::media {

// Tasks.
CommandOutcome workspace_media_download_command(const CommandContext& context, const Json& args);
CommandOutcome workspace_file_open_command(const CommandContext& context, const Json& args);
CommandOutcome workspace_media_reveal_command(const CommandContext& context, const Json& args);
CommandOutcome workspace_export_conversation_command(const CommandContext& context, const Json& args);

// Main thread.
CommandOutcome read_presentation_image_command(const CommandContext& context, const Json& args);
CommandOutcome write_temp_image_command(const CommandContext& context, const Json& args);
CommandOutcome classify_attachment_paths_command(const CommandContext& context, const Json& args);
CommandOutcome get_home_command(const CommandContext& context, const Json& args);

}  // namespace tavo::media
