/*
 * Launches a panel command and turns what it prints into a URL. start_panel settles the name,
 * home, link target, interpreter and working directory in that order, and the first failure ends
 * it before the command is run. The child's output is then searched for a URL, and if the hinted
 * port was silent beforehand, the processes now listening there go into the caller's OwnedPanels.
 */
#include "panels/panel_launch.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <thread>

#include "common/home.hpp"
#include "panels/bounded_output.hpp"
#include "panels/panel_plugin.hpp"
#include "panels/panel_url.hpp"

namespace tavo::panels {
namespace {

constexpr int port_probe_ms = 150;

std::optional<std::string> desktop_path_value() {
  if (const char* value = std::getenv("PATH")) return std::string(value);
  return std::nullopt;
}

Result<std::optional<std::filesystem::path>> working_directory(const std::optional<std::string>& cwd) {
  // No directory, or an empty one, is a success that leaves command.cwd unset; only a path that
  // was given can fail.
  if (!cwd || cwd->empty()) return std::optional<std::filesystem::path>();
  struct stat st {};
  // A relative path is refused because stat would resolve it against this process's own directory.
  if (cwd->front() != '/' || ::stat(cwd->c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    return fail("panel project directory is unavailable");
  }
  return std::optional<std::filesystem::path>(*cwd);
}

// The server a panel command leaves behind may take a moment to listen.
std::vector<ProcessIdentity> wait_for_listeners(uint16_t port, std::chrono::milliseconds wait) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    auto listeners = processes_listening_on(port);
    // The deadline is tested after the look, so even a zero wait looks once. With 2000 ms and 50
    // ms sleeps that is at most about 40 looks, and the last may still be empty.
    if (!listeners.empty() || std::chrono::steady_clock::now() >= deadline) return listeners;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

}  // namespace

bool local_port_answers(uint16_t port) {
  // Nonblocking, so connect returns at once and poll below can bound the wait.
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  if (!connected && errno == EINPROGRESS) {
    pollfd waiting{fd, POLLOUT, 0};
    int error = 0;
    socklen_t length = sizeof error;
    // Writable only means the attempt has ended; SO_ERROR tells a connection from a refusal. A
    // timeout or an interrupted poll counts as no answer.
    connected = ::poll(&waiting, 1, port_probe_ms) == 1 &&
                ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
  }
  ::close(fd);
  return connected;
}

std::optional<std::string> panel_path_value(const std::filesystem::path& home,
                                            const std::optional<std::filesystem::path>& runtime,
                                            const std::optional<std::string>& desktop_path) {
  // Order is precedence: a tool found in an earlier directory hides one of the same name in the
  // desktop's PATH.
  std::vector<std::string> entries = {(home / ".tavo" / "bin").native()};
  if (runtime) entries.push_back(runtime->parent_path().native());
  for (const auto* dir : {".local/bin", ".bun/bin"}) entries.push_back((home / dir).native());
  entries.insert(entries.end(), {"/opt/homebrew/bin", "/usr/local/bin"});
  if (desktop_path) {
    std::string_view rest = *desktop_path;
    for (;;) {
      const auto colon = rest.find(':');
      const std::string_view entry = rest.substr(0, colon);
      // "/usr/bin::bin:/bin" gives "/usr/bin" and "/bin". Empty and relative entries are dropped,
      // as they would be looked up from the child's working directory.
      if (!entry.empty() && entry.front() == '/') entries.emplace_back(entry);
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  }
  std::string joined;
  for (const auto& entry : entries) {
    // Entries cut from the desktop's PATH hold no colon by now, so only the home or runtime path
    // can end the join here.
    if (entry.find(':') != std::string::npos) return std::nullopt;
    if (!joined.empty()) joined += ':';
    joined += entry;
  }
  return joined;
}

Result<std::string> start_panel(const PanelRequest& request, OwnedPanels& owned, const PanelLaunchOptions& options) {
  // This has to come before the launch: afterwards the new panel may answer itself and look like a
  // server that was already there.
  const bool hint_free = request.port_hint && !local_port_answers(*request.port_hint);
  if (!is_valid_panel_command_name(request.command)) return fail("invalid panel command");
  auto home = user_home();
  if (!home) return std::move(home).take_error();
  const auto search_path = desktop_path_value();

  auto target = verified_panel_target(*home, request.command);
  if (!target) return std::move(target).take_error();
  auto needs_node = panel_target_needs_node(*target);
  if (!needs_node) return std::move(needs_node).take_error();

  ChildCommand command;
  std::optional<std::filesystem::path> runtime;
  if (*needs_node) {
    auto chosen = select_node_runtime(*home, search_path, options.node_system_locations);
    if (!chosen) return std::move(chosen).take_error();
    runtime = *chosen;
    command.program = *chosen;
    // The script must be the first argument, so that node runs it and passes the request's
    // arguments on to it.
    command.args.push_back(target->native());
  } else {
    command.program = *target;
  }
  command.args.insert(command.args.end(), request.args.begin(), request.args.end());
  auto cwd = working_directory(request.cwd);
  if (!cwd) return std::move(cwd).take_error();
  command.cwd = *cwd;
  // If no PATH can be joined, command.environment keeps its default.
  if (auto path = panel_path_value(*home, runtime, desktop_path_value())) {
    command.environment = environment_with({{"PATH", *path}});
  }
  // A command that overruns is ended with everything it started, so
  // nothing is left running that no one owns.
  command.own_process_group = true;

  auto output = bounded_command_output(std::move(command), options.limit_seconds);
  if (!output) return fail("start panel command: " + output.error());
  auto url = find_panel_url(output->stdout_bytes, output->stderr_bytes, request.port_hint);
  if (!url) return fail("panel command did not return a valid local URL on its declared port");
  // hint_free is false without a hint, so port_hint is dereferenced only when it is set.
  if (hint_free && url->port == *request.port_hint) {
    // The URL is held back until a listener shows up or listener_wait has passed.
    owned.record(url->port, wait_for_listeners(url->port, options.listener_wait));
  }
  return url->url;
}

}  // namespace tavo::panels
