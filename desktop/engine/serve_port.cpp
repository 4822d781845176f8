#include "engine/serve_port.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "common/unique_fd.hpp"

namespace tavo::engine {
namespace {

sockaddr_in loopback(uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

UniqueFd tcp_socket() { return UniqueFd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)); }

// Makes `listener` listen on the port; 0 or the errno of the step that failed.
int listen_on(uint16_t port, const UniqueFd& listener) {
  if (listener.get() < 0) return errno;
  // As a listener the engine will open: a port in TIME_WAIT after an engine
  // stopped is still free for it.
  const int on = 1;
  ::setsockopt(listener.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  const sockaddr_in address = loopback(port);
  if (::bind(listener.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return errno;
  if (::listen(listener.get(), 1) != 0) return errno;
  return 0;
}

}  // namespace

Result<uint16_t> choose_serve_port(uint16_t preferred) {
  const UniqueFd probe = tcp_socket();
  const int preferred_error = listen_on(preferred, probe);
  if (preferred_error == 0) return preferred;

  const UniqueFd fallback = tcp_socket();
  if (const int fallback_error = listen_on(0, fallback); fallback_error != 0) {
    return fail("port " + std::to_string(preferred) + " is occupied (" + std::strerror(preferred_error) +
                ") and no fallback loopback port is available (" + std::strerror(fallback_error) + ")");
  }
  sockaddr_in bound{};
  socklen_t size = sizeof bound;
  if (::getsockname(fallback.get(), reinterpret_cast<sockaddr*>(&bound), &size) != 0) {
    return fail(std::string("inspect fallback Tavo port: ") + std::strerror(errno));
  }
  return ntohs(bound.sin_port);
}

}  // namespace tavo::engine
