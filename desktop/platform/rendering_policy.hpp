#pragma once
// How web content is painted. WebKit paints through GL when it can; with no
// GPU the GL it finds is a software rasteriser, which is far slower than
// WebKit's own CPU painter (first paints of a long view stall for seconds).
// So the CPU painter is chosen when this machine offers no GPU render node.
#include <filesystem>
#include <optional>
#include <string>

namespace tavo::platform {

struct RenderingFacts {
  std::optional<std::string> cpu_rendering_override;  // the variable as the user set it
  std::optional<std::string> gl_always_software;      // Mesa's switch to its software GL
  bool gpu_render_node = false;                       // an openable GPU render node
};

// True when WebKit should paint with the CPU. A choice the user made through
// the environment always stands.
bool prefer_cpu_rendering(const RenderingFacts& facts);

// Whether `dri_dir` holds a render node ("renderD…") this process can open.
bool has_gpu_render_node(const std::filesystem::path& dri_dir);

// Reads the facts of this process and sets the variable WebKit reads when
// the CPU painter is preferred. Runs before the first web process starts.
void apply_rendering_policy();

}  // namespace tavo::platform
