#pragma once
// The shape of one front-end command: where it runs and how it answers.
#include <functional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "commands/app_port.hpp"
#include "commands/window_port.hpp"
#include "common/resource_table.hpp"
#include "common/result.hpp"
#include "common/runtime.hpp"

namespace tavo {

// Answers keep their keys in insertion order: records are written in the
// order the front end expects.
using Json = nlohmann::ordered_json;
using CommandOutcome = Result<Json>;
// Delivers the one answer of a call. The platform makes it safe to call from
// any thread; the answer always reaches the page on the main loop.
using Reply = std::function<void(CommandOutcome)>;

// What the bridge hands a handler besides its arguments. Task handlers must
// not touch `window`: it belongs to the main thread.
struct CommandContext {
  AppPort* app = nullptr;
  WindowPort* window = nullptr;
  Runtime* runtime = nullptr;
  // The calling webview's resource table; shared so a task may keep it.
  std::shared_ptr<ResourceTable> resources;
};

enum class RunsOn { Main, Task };

using CommandHandler = std::function<CommandOutcome(const CommandContext&, const Json& args)>;

struct CommandSpec {
  std::string_view name;
  RunsOn runs_on;
  CommandHandler handler;
};

struct CommandCall {
  std::string name;
  Json args;
  CommandContext context;
  Reply reply;
};

}  // namespace tavo
