#pragma once
// The "tavo-media" scheme: a page's request for a media item, answered with
// the engine's reply once it has passed the checks, or an empty 404.
#include "media/media_request.hpp"

namespace tavo::media {

// Blocks on the engine for up to its time limits, so it must run off the
// main thread (on the runtime's blocking pool); safe from any thread. A
// request from another window or another page gets a bare 404 at once.
MediaResponse serve_media_request(const MediaRequest& request);

// The seven media types the scheme passes on, compared byte for byte.
bool is_served_media_type(std::string_view content_type);

}  // namespace tavo::media
