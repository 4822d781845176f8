#pragma once
// The directory of the running executable: the scenario and the log live
// beside it, because the desktop launches the engine with an empty environment.
#include <filesystem>

namespace tavo::fake_engine {

std::filesystem::path executable_dir();

}  // namespace tavo::fake_engine
