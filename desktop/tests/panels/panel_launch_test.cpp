/*
 * Starts installed panel commands and checks each stage: the name, the link into the plugins
 * directory, the working directory and PATH, the choice between running the file directly or
 * through Node.js, and the local URL read from its output. When the caller hints a port that was
 * free before the start, the processes listening on it afterwards are recorded in OwnedPanels, and
 * kill_owned_panels later stops those and no others. The fixture sets HOME to a temporary
 * directory, so links, plugins and runtimes all come from there.
 */
#include "panels/panel_launch.hpp"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>

#include "panels/panel_plugin.hpp"
#include "support/background_child.hpp"
#include "support/process_state.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"

namespace tavo::panels {
namespace {

namespace fs = std::filesystem;

// Binding with port 0 makes the kernel pick an unused port, and getsockname reads back which one.
// The socket is closed before returning, so the port is free but not reserved.
uint16_t free_port() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

void write_script(const fs::path& path, const std::string& body) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << body;
  // Without the execute permission the script could not be started directly.
  fs::permissions(path, fs::perms::owner_all);
}

struct PanelLaunch : ::testing::Test {
  test::TempDir temp;
  fs::path home = temp.path() / "home";
  fs::path bin = home / ".tavo/bin";
  fs::path plugins = home / ".tavo/plugins";
  // Has to follow `home`, whose value it uses, since members are initialised in declaration order.
  test::ScopedEnv env{"HOME", home.native()};
  OwnedPanels owned;
  // Points the system-wide search at a path inside the temporary directory, so the outcome does
  // not depend on a Node.js installed on the machine.
  PanelLaunchOptions options{.node_system_locations = {temp.path() / "node/bin/node"}};

  PanelLaunch() {
    fs::create_directories(bin);
    fs::create_directories(plugins);
  }
  // Stops recorded servers even when a failed ASSERT leaves the test early. The destructor body
  // runs before the members go, so `owned` is still usable.
  ~PanelLaunch() override { kill_owned_panels(owned.snapshot()); }

  // A plugin file in the plugins directory and its command link.
  void install(const std::string& command, const std::string& file, const std::string& body) {
    // The command name and the file name are independent, as with "A9" and "a9.js"; the link in
    // `bin` is what joins them.
    write_script(plugins / file, body);
    fs::create_symlink(plugins / file, bin / command);
  }
  // `options` is read at each call, so a test can change the time limit between starts.
  Result<std::string> start(const std::string& command, std::vector<std::string> args = {},
                            std::optional<std::string> cwd = std::nullopt,
                            std::optional<uint16_t> hint = std::nullopt) {
    return start_panel(PanelRequest{command, std::move(args), std::move(cwd), hint}, owned, options);
  }
};

TEST_F(PanelLaunch, RefusesBadNamesAndUnverifiedLinks) {
  // The third name holds a UTF-8 letter outside ASCII, which is refused just like a slash or a
  // space.
  for (const std::string name : {"../x", "a b", "caf\xC3\xA9", "a/b"}) {
    EXPECT_EQ(start(name).error(), "invalid panel command") << name;
  }
  // A well-formed name gets past the first check and fails only when the link is looked up. The
  // empty name also passes that check and is stopped at the next one.
  EXPECT_EQ(start("my-panel_2").error(), "installed panel command is unavailable: No such file or directory");
  EXPECT_EQ(start("").error(), "installed panel command is not a verified plugin link");

  write_script(bin / "plain", "#!/bin/sh\n");
  EXPECT_EQ(start("plain").error(), "installed panel command is not a verified plugin link");
  // The link itself exists, so the failure comes at the later step that resolves its target.
  fs::create_symlink(plugins / "missing", bin / "dangling");
  EXPECT_EQ(start("dangling").error(), "resolve installed panel command: No such file or directory");
  write_script(home / ".tavo/plugins-old/p", "#!/bin/sh\n");
  // "plugins-old" begins with the same text as "plugins", so comparing path strings by prefix
  // alone would let it through. The last row links to the plugins directory itself, which is not a
  // file inside it.
  for (const auto& [name, target] : std::vector<std::pair<std::string, fs::path>>{
           {"env", "/usr/bin/env"}, {"sibling", home / ".tavo/plugins-old/p"}, {"dir", plugins}}) {
    fs::create_symlink(target, bin / name);
    EXPECT_EQ(start(name).error(), "installed panel command escaped its verified plugin directory") << name;
  }
}

TEST_F(PanelLaunch, RunsTheTargetDirectlyAndAnswersItsUrlWhateverItsStatus) {
  // The file ends in .js but names /bin/sh, so it runs directly and needs no runtime. It exits
  // with 1, and the URL it printed is still the answer.
  install("A9", "a9.js",
          "#!/bin/sh\necho \"args=$1,$2 cwd=$(pwd) path=$PATH\" >&2\necho 'Listening on http://127.0.0.1:5173'\n"
          "exit 1\n");
  auto url = start("A9", {"one two", "--x"}, temp.path().native());
  ASSERT_TRUE(url) << url.error();
  // The answer is normalised: the script prints the URL without the final slash.
  EXPECT_EQ(*url, "http://127.0.0.1:5173/");
  // No port was hinted, so nothing is recorded although a URL came back.
  EXPECT_TRUE(owned.snapshot().empty());
}

TEST_F(PanelLaunch, GivesTheCommandItsArgumentsDirectoryAndPath) {
  // Each value ends with a bar, so an argument holding a space stays recognisable as one field.
  install("show", "show.sh",
          "#!/bin/sh\nprintf '%s|' \"$1\" \"$2\" \"$(pwd)\" \"$PATH\" > \"$OUT\"\necho http://localhost:4000\n");
  test::ScopedEnv more("OUT", (temp.path() / "seen").native());
  // The relative and the empty entry must not reach the panel. Expected are the panel's own
  // directories first, then only /usr/bin and /bin from this value.
  more.set("PATH", "/usr/bin:relative::/bin");
  ASSERT_TRUE(start("show", {"one two", "--x"}, temp.path().native()));
  std::string seen;
  std::getline(std::ifstream(temp.path() / "seen"), seen);
  EXPECT_EQ(seen, "one two|--x|" + temp.path().native() + "|" + bin.native() + ":" + (home / ".local/bin").native() +
                      ":" + (home / ".bun/bin").native() + ":/opt/homebrew/bin:/usr/local/bin:/usr/bin:/bin|");

  // An empty directory counts as none given, so the panel runs in the test's current directory.
  ASSERT_TRUE(start("show", {}, ""));
  std::getline(std::ifstream(temp.path() / "seen"), seen);
  EXPECT_NE(seen.find("|" + fs::current_path().native() + "|"), std::string::npos) << seen;
  // The last path does exist, but it is the file written by the script above and not a directory.
  for (const std::string& cwd : std::vector<std::string>{"relative", temp.path() / "missing", temp.path() / "seen"}) {
    EXPECT_EQ(start("show", {}, cwd).error(), "panel project directory is unavailable") << cwd;
  }
}

TEST_F(PanelLaunch, RunsNodeScriptsThroughTheChosenRuntime) {
  const fs::path node = temp.path() / "node/bin/node";
  write_script(node,
               "#!/bin/sh\n[ \"$1\" = --version ] && { echo v22.1.0; exit 0; }\n"
               "echo \"node:$1:$2 path=$PATH\" > \"$OUT\"\necho http://localhost:4100\n");
  test::ScopedEnv out("OUT", (temp.path() / "seen").native());
  // Three ways to decide: .mjs goes to Node.js by its extension, whatever it contains; main.js
  // goes there because its first line names node; plain.js names sh and runs directly despite its
  // extension.
  install("mod", "main.mjs", "not read\n");
  install("script", "main.js", "#!/usr/bin/env node\n");
  install("plain", "plain.js", "#!/bin/sh\necho http://localhost:4100 direct\n");
  for (const std::string command : {"mod", "script"}) {
    ASSERT_TRUE(start(command, {"a"})) << command;
    std::string seen;
    std::getline(std::ifstream(temp.path() / "seen"), seen);
    const std::string file = command == "mod" ? "main.mjs" : "main.js";
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The runtime's own directory comes second on PATH, right after `bin`.
    EXPECT_EQ(seen.rfind("node:" + (plugins / file).native() + ":a path=" + bin.native() + ":" +
                             node.parent_path().native() + ":",
                         0),
              0u)
        << seen;
  }
  // The loop left this file behind; with it gone, its absence after the next start proves that the
  // runtime was not used.
  fs::remove(temp.path() / "seen");
  ASSERT_TRUE(start("plain"));
  EXPECT_FALSE(fs::exists(temp.path() / "seen"));

  fs::remove(node);
  // The machine's own Node.js must not be found on PATH.
  out.set("PATH", temp.path().native());
  EXPECT_EQ(start("script").error(), node_runtime_missing);
}

TEST(PanelShebang, NamesNodeOnlyAsAWholePiece) {
  // The marker must be the very first bytes of the file. Slashes and spaces separate the pieces,
  // case does not matter and a .exe ending is allowed, but "nodejs" is a different word.
  const std::vector<std::pair<std::string, bool>> cases = {{"#!/usr/bin/env node\nrest", true},
                                                           {"#!/usr/local/bin/node", true},
                                                           {"#! node --flag", true},
                                                           {"#!/USR/BIN/NODE\r\n", true},
                                                           {"#!C:/node.exe", true},
                                                           {"#!/bin/sh", false},
                                                           {"#!nodejs", false},
                                                           {"", false},
                                                           {"// node\n", false},
                                                           {"\n#!/usr/bin/env node", false}};
  for (const auto& [head, needs] : cases) EXPECT_EQ(shebang_names_node(head), needs) << head;
}

TEST_F(PanelLaunch, ReportsTimeOutsAndMissingUrls) {
  // Lowers the limit so that the sleeping script fails after one second; the error then carries a
  // prefix naming the stage.
  options.limit_seconds = 1;
  install("slow", "slow.sh", "#!/bin/sh\nexec sleep 30\n");
  EXPECT_EQ(start("slow").error(), "start panel command: command timed out");
  // Each candidate misses one condition: the first is https, the second is not a local host, the
  // third has no port.
  install("quiet", "quiet.sh", "#!/bin/sh\necho 'https://localhost:3000 http://192.0.2.1:3000 http://localhost'\n");
  EXPECT_EQ(start("quiet").error(), "panel command did not return a valid local URL on its declared port");
}

// A panel that starts a real server in the background on the hinted port.
const char* server_panel =
    "#!/bin/sh\npython3 -m http.server --bind 127.0.0.1 \"$1\" >/dev/null 2>&1 &\necho \"http://127.0.0.1:$1\"\n";

TEST_F(PanelLaunch, StopsOnlyTheServerItSawOnAFreeHintedPort) {
  // The script sends its server's output to /dev/null. A server that kept the script's output open
  // would hold the pipe after the script had ended.
  install("serve", "serve.sh", server_panel);
  // The same number goes in twice: as an argument, so the script knows where to listen, and as the
  // hint, so the launcher knows which port to watch.
  const uint16_t port = free_port();
  ASSERT_EQ(*start("serve", {std::to_string(port)}, std::nullopt, port),
            "http://127.0.0.1:" + std::to_string(port) + "/");
  // A copy, used again below after the server has been stopped.
  auto recorded = owned.snapshot();
  ASSERT_EQ(recorded.size(), 1u);
  EXPECT_EQ(recorded[0].port, port);
  ASSERT_EQ(recorded[0].listeners.size(), 1u);
  const pid_t server = recorded[0].listeners[0].pid;
  ASSERT_TRUE(local_port_answers(port));

  // A client holding a connection to the port is not a listener.
  const int client = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  EXPECT_EQ(processes_listening_on(port), recorded[0].listeners);
  ::close(client);

  kill_owned_panels(recorded);
  // The server was started by the script and is not this process's child, so its end is polled for
  // instead of waited on.
  EXPECT_TRUE(test::wait_until([&] { return !test::process_still_runs(server); }, 5000));

  // A program that takes the port afterwards is not the panel.
  test::BackgroundChild stranger("/usr/bin/python3",
                                 {"python3", "-m", "http.server", "--bind", "127.0.0.1", std::to_string(port)},
                                 {"PATH=/usr/bin:/bin"});
  // Waits until the newcomer really listens; otherwise the second kill would find an idle port and
  // the check would prove nothing.
  ASSERT_TRUE(test::wait_until([&] { return local_port_answers(port); }, 5000));
  kill_owned_panels(recorded);
  // The port matches the record but the process does not, so it must still be running 300 ms
  // later.
  EXPECT_FALSE(stranger.wait_exit(300));
}

TEST_F(PanelLaunch, RecordsNothingWhenTheHintedPortWasTaken) {
  const uint16_t port = free_port();
  test::BackgroundChild other("/usr/bin/python3",
                              {"python3", "-m", "http.server", "--bind", "127.0.0.1", std::to_string(port)},
                              {"PATH=/usr/bin:/bin"});
  // The port has to answer before the panel starts, since that is the condition under test.
  ASSERT_TRUE(test::wait_until([&] { return local_port_answers(port); }, 5000));
  install("announce", "announce.sh", "#!/bin/sh\necho \"http://localhost:$1\"\n");
  // The start itself succeeds. Only the recording is skipped, because the listener was there first
  // and does not belong to the panel.
  ASSERT_EQ(*start("announce", {std::to_string(port)}, std::nullopt, port),
            "http://localhost:" + std::to_string(port) + "/");
  EXPECT_TRUE(owned.snapshot().empty());
  // Without a hint nothing is probed nor recorded either.
  ASSERT_TRUE(start("announce", {"4999"}));
  EXPECT_TRUE(owned.snapshot().empty());
}

TEST(OwnedPanelList, KeepsEachPortOnceAndAddsNewListeners) {
  OwnedPanels owned;
  owned.record(3000, {{10, 1}});
  owned.record(5173, {});
  // Recording port 3000 again merges into its first entry, which keeps its place: {10, 1} is not
  // doubled and {11, 2} is added. Port 5173 is kept even with no listeners.
  owned.record(3000, {{10, 1}, {11, 2}});
  const auto panels = owned.snapshot();
  ASSERT_EQ(panels.size(), 2u);
  EXPECT_EQ(panels[0].port, 3000);
  EXPECT_EQ(panels[0].listeners, (std::vector<ProcessIdentity>{{10, 1}, {11, 2}}));
  EXPECT_EQ(panels[1].port, 5173);
}

}  // namespace
}  // namespace tavo::panels
