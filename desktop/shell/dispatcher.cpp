#include "shell/dispatcher.hpp"

#include <exception>
#include <memory>
#include <utility>

#include "shell/command_table.hpp"

namespace tavo::shell {
namespace {

const CommandSpec* find_command(std::string_view name) {
  for (const auto& command : command_table()) {
    if (command.name == name) return &command;
  }
  return nullptr;
}

// A throwing handler must not take the event loop or a worker down with it.
CommandOutcome run_handler(const CommandSpec& command, const CommandContext& context, const Json& args) {
  try {
    return command.handler(context, args);
  } catch (const std::exception& e) {
    return fail("Command " + std::string(command.name) + " failed: " + e.what());
  } catch (...) {
    return fail("Command " + std::string(command.name) + " failed");
  }
}

}  // namespace

bool dispatch_command(CommandCall call) {
  const CommandSpec* command = find_command(call.name);
  if (command == nullptr) return false;

  if (command->runs_on == RunsOn::Main) {
    call.reply(run_handler(*command, call.context, call.args));
    return true;
  }

  // The calling window belongs to the main thread; a task never sees it.
  CommandContext task_context = call.context;
  task_context.window = nullptr;
  auto reply = std::make_shared<Reply>(std::move(call.reply));
  if (call.context.runtime == nullptr) {
    (*reply)(fail("Command " + std::string(command->name) + " could not be started"));
    return true;
  }
  try {
    call.context.runtime->spawn([command, task_context, args = std::move(call.args), reply] {
      (*reply)(run_handler(*command, task_context, args));
    });
  } catch (...) {
    (*reply)(fail("Command " + std::string(command->name) + " could not be started"));
  }
  return true;
}

}  // namespace tavo::shell
