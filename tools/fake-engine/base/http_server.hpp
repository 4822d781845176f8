#pragma once
// A libsoup server on the loopback interface serving a table of routes.
// WebSocket endpoints attach to the same server through soup().
#include <libsoup/soup.h>

#include <cstdint>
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

class LoopbackHttpServer {
 public:
  explicit LoopbackHttpServer(std::vector<Route> routes);
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  // Listens on 127.0.0.1 at `port` (0: the system picks one) and answers the
  // bound port. Throws std::runtime_error.
  std::uint16_t listen(std::uint16_t port);

  SoupServer* soup() const { return server_; }

 private:
  SoupServer* server_;
  // Owned one by one so the addresses handed to libsoup stay valid.
  std::vector<std::unique_ptr<Route>> routes_;
};

}  // namespace tavo::fake_engine
