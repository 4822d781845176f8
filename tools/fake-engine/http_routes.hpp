#pragma once
// What the engine answers over plain HTTP, one entry per path prefix.
#include <libsoup/soup.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tavo::fake_engine {

// `path` is the request's whole path; the handler sets the status.
using RouteHandler = std::function<void(SoupServerMessage* msg, const std::string& path)>;

struct Route {
  // A path prefix matched on whole segments: "/a" serves "/a" and "/a/b".
  std::string prefix;
  RouteHandler handler;
};

struct MediaService;

std::vector<Route> http_routes(std::shared_ptr<const MediaService> media);

}  // namespace tavo::fake_engine
