#include "platform/relaunch.hpp"

#include <glib.h>

#include "update/image_install.hpp"

namespace tavo::platform {

Status start_new_instance(const std::vector<std::string>& arguments) {
  auto image = update::running_application_image();
  if (!image) return fail("restart: " + image.error());
  std::vector<std::string> argv_text{image->string()};
  if (!arguments.empty()) argv_text.insert(argv_text.end(), arguments.begin() + 1, arguments.end());
  std::vector<char*> argv;
  for (auto& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);

  g_auto(GStrv) env = g_get_environ();
#ifdef TAVO_TEST_BUILD
  // Automation is for the program the driver started, not its successor.
  env = g_environ_unsetenv(env, "WEBKIT_INSPECTOR_SERVER");
#endif
  GError* error = nullptr;
  // Descriptors other than the standard three are closed in the child.
  const gboolean started = g_spawn_async(nullptr, argv.data(), env, G_SPAWN_DEFAULT, nullptr, nullptr, nullptr, &error);
  if (!started) {
    std::string message = "restart: ";
    message += error != nullptr ? error->message : "the new process could not start";
    g_clear_error(&error);
    return fail(message);
  }
  return {};
}

}  // namespace tavo::platform
