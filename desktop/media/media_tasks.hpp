#pragma once
// Download, open, reveal and export: media the engine holds, saved where
// the user chooses or handed to the desktop. Each blocks on the engine and
// the dialog, so each runs on a worker thread.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/app_port.hpp"
#include "common/result.hpp"

namespace tavo::media {

inline constexpr std::uint64_t kMaxDownloadSize = 256ull * 1024 * 1024;
inline constexpr std::size_t kDownloadPartSize = 8 * 1024 * 1024;
inline constexpr std::size_t kPathReplyLimit = 8192;
inline constexpr std::size_t kMaxExportSize = 8 * 1024 * 1024;

// True when written, false when the user cancelled the dialog.
Result<bool> workspace_media_download(AppPort* app, const std::string& id);
Status workspace_file_open(AppPort* app, const std::string& id);
Status workspace_media_reveal(AppPort* app, const std::string& id);
Result<bool> workspace_export_conversation(AppPort* app, const std::string& text);

// The extensions a downloaded item of this exact media type may be saved as.
std::optional<std::vector<std::string>> download_extensions(std::string_view content_type);

// The item's total size from a HEAD reply: after the last "/" of its
// Content-Range, else its Content-Length.
std::optional<std::uint64_t> announced_total(const std::string* content_range, const std::string* content_length);

}  // namespace tavo::media
