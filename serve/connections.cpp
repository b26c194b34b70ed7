#include "serve/connections.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace scenario::tools {
namespace {

using Clock = std::chrono::steady_clock;

void address_of(const sockaddr_storage& addr, std::string& ip, int& port) {
  char text[INET6_ADDRSTRLEN] = "";
  if (addr.ss_family == AF_INET) {
    const auto& in = reinterpret_cast<const sockaddr_in&>(addr);
    inet_ntop(AF_INET, &in.sin_addr, text, sizeof text);
    port = ntohs(in.sin_port);
  } else if (addr.ss_family == AF_INET6) {
    const auto& in6 = reinterpret_cast<const sockaddr_in6&>(addr);
    inet_ntop(AF_INET6, &in6.sin6_addr, text, sizeof text);
    port = ntohs(in6.sin6_port);
  }
  ip = text;
}

// One connection's socket as the library reads and writes it, within the
// bounds; every wait also ends when the server stops.
class BoundedStream : public httplib::Stream {
public:
  BoundedStream(socket_t sock, int stopping, const ConnectionBounds& bounds)
      : sock_(sock), stopping_(stopping), bounds_(bounds), deadline_(Clock::now() + bounds.request_deadline) {}

  bool is_readable() const override { return wait(POLLIN, read_wait()); }
  // A client that took nothing for the whole stall is dropped, and what was
  // left unsent with it: the connection is reset when it closes, so the
  // kernel keeps no buffer for a reader that may never come back, and the
  // client learns of it at once.
  bool is_writable() const override {
    if (wait(POLLOUT, bounds_.write_stall)) return true;
    if (!stopped()) reset_on_close();
    return false;
  }

  ssize_t read(char* ptr, size_t size) override {
    if (read_ >= bounds_.request_bytes || !is_readable()) return -1;
    const ssize_t n = ::recv(sock_, ptr, std::min(size, bounds_.request_bytes - read_), 0);
    if (n > 0) read_ += size_t(n);
    return n;
  }
  // As much as the socket takes now; the library calls again for the rest,
  // and the wait for room is the poll above, which a stop ends. A blocking
  // send of more than the buffer holds would wait for a client that never
  // reads until the library's own send timeout, a stop or not.
  ssize_t write(const char* ptr, size_t size) override {
    if (!is_writable()) return -1;
    const ssize_t n = ::send(sock_, ptr, size, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return 0;
    return n;
  }
  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage addr{};
    socklen_t length = sizeof addr;
    if (getpeername(sock_, reinterpret_cast<sockaddr*>(&addr), &length) == 0) address_of(addr, ip, port);
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage addr{};
    socklen_t length = sizeof addr;
    if (getsockname(sock_, reinterpret_cast<sockaddr*>(&addr), &length) == 0) address_of(addr, ip, port);
  }
  socket_t socket() const override { return sock_; }

private:
  std::chrono::milliseconds read_wait() const {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now());
    return std::max(std::chrono::milliseconds(0), std::min(left, bounds_.idle));
  }
  // Whether the socket is ready for `events` within `limit`, the server still running.
  bool wait(short events, std::chrono::milliseconds limit) const {
    pollfd fds[2] = {{sock_, events, 0}, {stopping_, POLLIN, 0}};
    for (;;) {
      const int n = ::poll(fds, 2, int(limit.count()));
      if (n < 0 && errno == EINTR) continue;
      return n > 0 && fds[1].revents == 0 && (fds[0].revents & (events | POLLHUP | POLLERR));
    }
  }

  bool stopped() const {
    pollfd fd = {stopping_, POLLIN, 0};
    return ::poll(&fd, 1, 0) > 0;
  }
  void reset_on_close() const {
    const linger abort{1, 0};
    setsockopt(sock_, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
  }

  socket_t sock_;
  int stopping_;
  const ConnectionBounds& bounds_;
  Clock::time_point deadline_;
  size_t read_ = 0;
};

// Reads what the client still sends, a little and briefly, so that closing
// does not reset the connection before the client has read the answer.
void drain(socket_t sock, int stopping) {
  char sink[4096];
  for (int i = 0; i < 16; ++i) {
    pollfd fds[2] = {{sock, POLLIN, 0}, {stopping, POLLIN, 0}};
    if (::poll(fds, 2, 50) <= 0 || fds[1].revents || ::recv(sock, sink, sizeof sink, MSG_DONTWAIT) <= 0) return;
  }
}

}  // namespace

BoundedServer::BoundedServer(const ConnectionBounds& bounds) : bounds_(bounds) {
  stopping_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (stopping_ < 0) throw std::system_error(errno, std::generic_category(), "eventfd");
}

BoundedServer::~BoundedServer() { ::close(stopping_); }

void BoundedServer::stop_all() {
  const uint64_t one = 1;
  [[maybe_unused]] const ssize_t n = ::write(stopping_, &one, sizeof one);
  stop();
}

bool BoundedServer::process_and_close_socket(socket_t sock) {
  {
    BoundedStream stream(sock, stopping_, bounds_);
    bool closed = false;
    process_request(stream, true, closed, nullptr);
  }
  ::shutdown(sock, SHUT_WR);
  drain(sock, stopping_);
  ::close(sock);
  return true;
}

StreamSlots::StreamSlots(int most, int most_per_client) : most_(most), most_per_client_(most_per_client) {}

std::shared_ptr<void> StreamSlots::take(const std::string& client) {
  std::lock_guard lock(counts_->mutex);
  int& held = counts_->by_client[client];
  if (counts_->open >= most_ || held >= most_per_client_) {
    if (held == 0) counts_->by_client.erase(client);
    return nullptr;
  }
  ++held;
  ++counts_->open;
  return std::shared_ptr<void>(new char, [counts = counts_, client](void* slot) {
    delete static_cast<char*>(slot);
    std::lock_guard lock(counts->mutex);
    --counts->open;
    if (--counts->by_client[client] == 0) counts->by_client.erase(client);
  });
}

}  // namespace scenario::tools
