#pragma once
// What the Workspace engine answers over plain HTTP, one entry per path prefix.
#include <memory>
#include <vector>

#include "base/http_server.hpp"

namespace tavo::fake_engine {

struct MediaService;

std::vector<Route> http_routes(std::shared_ptr<const MediaService> media);

}  // namespace tavo::fake_engine
