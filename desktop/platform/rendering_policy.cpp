/*
 * Gathers two environment variables and a probe of /dev/dri into one RenderingFacts, decides from
 * those facts alone, and puts the decision back into the environment for WebKit to read.
 */
#include "platform/rendering_policy.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace tavo::platform {
namespace {

constexpr const char* kCpuRenderingVariable = "WEBKIT_SKIA_ENABLE_CPU_RENDERING";

std::optional<std::string> environment_value(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

// The match is exact: empty, "0" and "false" are off, while "FALSE" or "no" count as on.
bool is_truthy(const std::string& value) { return !value.empty() && value != "0" && value != "false"; }

}  // namespace

bool prefer_cpu_rendering(const RenderingFacts& facts) {
  if (facts.cpu_rendering_override) return false;  // WebKit reads the user's own value
  // Forced software GL would leave a usable render node idle, so this comes before the node test.
  if (facts.gl_always_software && is_truthy(*facts.gl_always_software)) return true;
  return !facts.gpu_render_node;
}

bool has_gpu_render_node(const std::filesystem::path& dri_dir) {
  std::error_code error;
  // A missing or unreadable directory sets `error` instead of throwing; the loop then ends and the
  // answer is false.
  for (std::filesystem::directory_iterator it(dri_dir, error), end; !error && it != end; it.increment(error)) {
    if (it->path().filename().string().rfind("renderD", 0) != 0) continue;
    // Opening proves access (group "render"), which a listed node alone does not.
    const int fd = ::open(it->path().c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) continue;
    ::close(fd);
    return true;
  }
  return false;
}

void apply_rendering_policy() {
  RenderingFacts facts;
  facts.cpu_rendering_override = environment_value(kCpuRenderingVariable);
  facts.gl_always_software = environment_value("LIBGL_ALWAYS_SOFTWARE");
  facts.gpu_render_node = has_gpu_render_node("/dev/dri");
  if (prefer_cpu_rendering(facts)) ::setenv(kCpuRenderingVariable, "1", 0);
}

}  // namespace tavo::platform
