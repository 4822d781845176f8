/*
 * Connects JSON commands to the media functions. A handler that takes arguments extracts them
 * first and returns the extraction error before any work starts; the function's result then
 * becomes JSON or an error. Most of that conversion goes through as_outcome, while the attachment
 * list and the home directory build their JSON here.
 */
#include "media/media_commands.hpp"

#include <chrono>

#include "commands/command_args.hpp"
#include "common/home.hpp"
#include "common/utf8_text.hpp"
#include "media/attachment_paths.hpp"
#include "media/media_tasks.hpp"
#include "media/pasted_image.hpp"
#include "media/presentation_image.hpp"

namespace tavo::media {
namespace {

// Serves results that carry a value, which must be convertible to Json. The error is moved out
// unchanged, so the caller sees the media function's own failure.
template <class T>
CommandOutcome as_outcome(Result<T> result) {
  if (!result) return std::move(result).take_error();
  return Json(std::move(result).value());
}

// A Status carries no value, so success is reported as JSON null.
CommandOutcome as_outcome(Status status) {
  if (!status) return std::move(status).take_error();
  return Json(nullptr);
}

Result<std::string> string_arg(const char* command, const Json& args, const char* key) {
  return CommandArgs(command, args).required<std::string>(key);
}

}  // namespace

CommandOutcome workspace_media_download_command(const CommandContext& context, const Json& args) {
  auto id = string_arg("workspace_media_download", args, "id");
  if (!id) return std::move(id).take_error();
  return as_outcome(workspace_media_download(context.app, id.value()));
}

CommandOutcome workspace_file_open_command(const CommandContext& context, const Json& args) {
  auto id = string_arg("workspace_file_open", args, "id");
  if (!id) return std::move(id).take_error();
  return as_outcome(workspace_file_open(context.app, id.value()));
}

CommandOutcome workspace_media_reveal_command(const CommandContext& context, const Json& args) {
  auto id = string_arg("workspace_media_reveal", args, "id");
  if (!id) return std::move(id).take_error();
  return as_outcome(workspace_media_reveal(context.app, id.value()));
}

CommandOutcome workspace_export_conversation_command(const CommandContext& context, const Json& args) {
  auto text = string_arg("workspace_export_conversation", args, "text");
  if (!text) return std::move(text).take_error();
  return as_outcome(workspace_export_conversation(context.app, text.value()));
}

CommandOutcome read_presentation_image_command(const CommandContext&, const Json& args) {
  auto path = string_arg("read_presentation_image", args, "path");
  if (!path) return std::move(path).take_error();
  return as_outcome(read_presentation_image(path.value()));
}

CommandOutcome write_temp_image_command(const CommandContext&, const Json& args) {
  auto data = string_arg("write_temp_image", args, "dataBase64");
  if (!data) return std::move(data).take_error();
  // The time is read here and passed in, so the storing function takes it from its caller.
  return as_outcome(store_pasted_image(data.value(), std::chrono::system_clock::now()));
}

CommandOutcome classify_attachment_paths_command(const CommandContext&, const Json& args) {
  auto paths = CommandArgs("classify_attachment_paths", args).required<std::vector<std::string>>("paths");
  if (!paths) return std::move(paths).take_error();
  auto classified = classify_attachment_paths(paths.value());
  // One bad path fails the whole command, so no partial list is returned.
  if (!classified) return std::move(classified).take_error();
  // Created as an array so that an empty list of paths still answers with [].
  Json list = Json::array();
  for (const auto& item : classified.value()) {
    Json entry = {{"path", item.path}, {"kind", item.kind}};
    // The test is for presence, not for a nonzero value: an empty file reports 0, while a
    // directory has no byteSize key at all.
    if (item.byte_size) entry["byteSize"] = *item.byte_size;
    list.push_back(std::move(entry));
  }
  return list;
}

CommandOutcome get_home_command(const CommandContext&, const Json&) {
  // A home directory that cannot be determined is answered with an empty string, not an error, so
  // the caller must check for that.
  auto home = user_home();
  // A path may hold bytes that are not valid UTF-8, which a JSON string cannot carry, hence the
  // lossy conversion.
  return Json(home ? utf8_lossy(home.value().native()) : std::string());
}

}  // namespace tavo::media
