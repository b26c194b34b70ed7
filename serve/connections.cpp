/*
 * Replaces the library's per-socket handling so that each accepted connection carries one request,
 * read and answered through BoundedStream. That stream caps the bytes read, limits reads by a
 * deadline and an idle time, and limits writes by a stall time. Every poll it makes also watches
 * an eventfd, which stop_all makes readable, so one write wakes all connections at once. After the
 * answer the socket is half-closed, drained briefly and closed. StreamSlots caps open event
 * streams with a shared atomic counter that each slot's deleter decrements.
 */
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

// For families other than IPv4 and IPv6, ip is left empty and port unchanged.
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
  bool is_writable() const override { return wait(POLLOUT, bounds_.write_stall); }

  ssize_t read(char* ptr, size_t size) override {
    // Once request_bytes have been read, every further read fails. Each recv is clamped to what is
    // left: with a cap of 8192 and 8000 already read, it asks for at most 192 bytes.
    if (read_ >= bounds_.request_bytes || !is_readable()) return -1;
    const ssize_t n = ::recv(sock_, ptr, std::min(size, bounds_.request_bytes - read_), 0);
    if (n > 0) read_ += size_t(n);
    return n;
  }
  ssize_t write(const char* ptr, size_t size) override {
    if (!is_writable()) return -1;
    // MSG_NOSIGNAL makes a send to a closed peer return an error instead of raising SIGPIPE.
    return ::send(sock_, ptr, size, MSG_NOSIGNAL);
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
  // The time left until the request deadline, capped by the idle limit. Once the deadline has
  // passed it is zero, so poll returns at once and the read fails.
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
      // A timeout (n == 0) or a readable eventfd means not ready. POLLHUP and POLLERR count as
      // ready, so the following recv or send reports the closure itself. After EINTR the wait
      // restarts with the full limit.
      return n > 0 && fds[1].revents == 0 && (fds[0].revents & (events | POLLHUP | POLLERR));
    }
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
    // Runs at most 16 rounds of 50 ms and 4096 bytes each. It ends early on silence, on stop, at
    // end of stream or on an error.
    if (::poll(fds, 2, 50) <= 0 || fds[1].revents || ::recv(sock, sink, sizeof sink, MSG_DONTWAIT) <= 0) return;
  }
}

}  // namespace

BoundedServer::BoundedServer(const ConnectionBounds& bounds) : bounds_(bounds) {
  // Nothing ever reads the eventfd, so once written it stays readable and every later wait also
  // ends at once.
  stopping_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (stopping_ < 0) throw std::system_error(errno, std::generic_category(), "eventfd");
}

BoundedServer::~BoundedServer() { ::close(stopping_); }

void BoundedServer::stop_all() {
  const uint64_t one = 1;
  // The write's result is ignored; stop() is called regardless.
  [[maybe_unused]] const ssize_t n = ::write(stopping_, &one, sizeof one);
  stop();
}

bool BoundedServer::process_and_close_socket(socket_t sock) {
  {
    BoundedStream stream(sock, stopping_, bounds_);
    bool closed = false;
    // true asks the library to close after this one request, so no keep-alive loop runs over the
    // bounded stream.
    process_request(stream, true, closed, nullptr);
  }
  ::shutdown(sock, SHUT_WR);
  drain(sock, stopping_);
  ::close(sock);
  return true;
}

std::shared_ptr<void> StreamSlots::take() {
  // The count is raised first and taken back when over the cap. With most 4 and 4 open, fetch_add
  // returns 4, which is not below 4, so the count is restored and no slot is given.
  if (open_->fetch_add(1) >= most_) {
    open_->fetch_sub(1);
    return nullptr;
  }
  // The deleter holds its own reference to the counter, so a slot may outlive the StreamSlots that
  // gave it.
  return std::shared_ptr<void>(new char, [open = open_](void* slot) {
    delete static_cast<char*>(slot);
    open->fetch_sub(1);
  });
}

}  // namespace scenario::tools
