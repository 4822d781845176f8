#pragma once
// A request for the desktop's native file chooser.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tavo {

struct FileDialogFilter {
  std::string name;
  std::vector<std::string> extensions;  // without the leading dot
};

struct FileDialogRequest {
  enum class Kind { Open, Save };
  Kind kind = Kind::Open;
  bool directory = false;
  bool multiple = false;
  std::string title;
  std::string default_path;    // a folder, or for a save a folder or file
  std::string suggested_name;  // the initial file name of a save
  std::vector<FileDialogFilter> filters;
};

// The chosen paths; empty when the user cancelled. A choice that is not a
// file on this computer (a network location) is an empty path.
using FileDialogDone = std::function<void(std::vector<std::filesystem::path>)>;

}  // namespace tavo
