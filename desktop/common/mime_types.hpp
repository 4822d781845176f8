#pragma once
#include <string_view>

namespace tavo {

// The MIME type an embedded asset is served with, from its file extension.
std::string_view mime_type_for_path(std::string_view path);

}  // namespace tavo
