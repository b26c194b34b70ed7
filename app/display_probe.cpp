/*
 * Checks whether an X display answers at all within a time bound. probe_display parses the display
 * name, then runs ask on a detached thread. That thread connects over the local socket or TCP with
 * nonblocking sockets bounded by a shared deadline, sends a connection setup and waits for one
 * byte. The caller waits on a condition variable a little past that deadline. A thread that has
 * not finished is left running, and the state it writes lives in a shared_ptr so that a late write
 * still lands in live memory.
 */
#include "app/display_probe.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace scenario {
namespace {

using Clock = std::chrono::steady_clock;

struct DisplayName {
  std::string host;  // empty or "unix": the local socket
  int number = 0;
};

// Accepts '[host]:number[.screen]'. The last colon splits host from number, so ':0.0' gives local
// display 0 and 'unix:1' display 1; any text up to the first slash in the host is dropped.
std::optional<DisplayName> parse(const std::string& display) {
  const size_t colon = display.rfind(':');
  if (colon == std::string::npos || colon + 1 >= display.size()) return std::nullopt;
  DisplayName name{display.substr(0, colon), 0};
  if (name.host.find('/') != std::string::npos) name.host = name.host.substr(name.host.find('/') + 1);
  size_t at = colon + 1;
  for (; at < display.size() && display[at] >= '0' && display[at] <= '9'; ++at) {
    name.number = name.number * 10 + (display[at] - '0');
    // The bound keeps the TCP port, 6000 + number, within 65535: display 59535 is port 65535.
    if (name.number > 59535) return std::nullopt;
  }
  // At least one digit is needed, and anything after the digits must start with a dot: ':12.3'
  // gives 12, while ':1x' is refused.
  if (at == colon + 1 || (at < display.size() && display[at] != '.')) return std::nullopt;
  return name;
}

int remaining_ms(Clock::time_point end) {
  return int(std::max<int64_t>(0, std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count()));
}

// A socket connected to `address` within the time left; -1 when it cannot be.
int connect_by(const sockaddr* address, socklen_t length, int family, Clock::time_point end) {
  // Nonblocking, so connect returns at once and only poll waits, and poll never waits past the
  // deadline.
  const int fd = ::socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (::connect(fd, address, length) == 0) return fd;
  if (errno == EINPROGRESS) {
    pollfd p{fd, POLLOUT, 0};
    int error = 0;
    socklen_t size = sizeof error;
    // A writable socket means the connect has finished; SO_ERROR tells whether it succeeded.
    if (::poll(&p, 1, remaining_ms(end)) == 1 && getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0)
      return fd;
  }
  ::close(fd);
  return -1;
}

int connect_local(int number, Clock::time_point end) {
  const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
  for (bool abstract : {true, false}) {  // as the X library tries them
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // In the abstract form sun_path starts with a null byte, already zeroed. The length counts
    // that byte but no trailing null: for display 0 the path is 17 bytes and the length is
    // offsetof plus 18.
    std::memcpy(address.sun_path + (abstract ? 1 : 0), path.data(), path.size());
    const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + path.size() + (abstract ? 1 : 0));
    const int fd = connect_by(reinterpret_cast<const sockaddr*>(&address), length, AF_UNIX, end);
    if (fd >= 0) return fd;
  }
  return -1;
}

int connect_tcp(const std::string& host, int number, Clock::time_point end) {
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  // Display n listens on port 6000 + n. Every address found is tried in turn against the same
  // deadline.
  if (getaddrinfo(host.c_str(), std::to_string(6000 + number).c_str(), &hints, &found) != 0) return -1;
  int fd = -1;
  for (addrinfo* a = found; a && fd < 0; a = a->ai_next) fd = connect_by(a->ai_addr, a->ai_addrlen, a->ai_family, end);
  freeaddrinfo(found);
  return fd;
}

DisplayAnswer ask(const DisplayName& name, Clock::time_point end) {
  const bool local = name.host.empty() || name.host == "unix";
  const int fd = local ? connect_local(name.number, end) : connect_tcp(name.host, name.number, end);
  // A failure once no time is left counts as silent, the deadline having been reached.
  if (fd < 0) return remaining_ms(end) == 0 ? DisplayAnswer::kSilent : DisplayAnswer::kAbsent;
  // The connection setup: byte order, protocol 11.0, no authorisation.
  const unsigned char setup[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  // Stays kSilent when the send fails or no byte comes before the deadline; a read that fails or
  // finds the connection closed gives kAbsent.
  DisplayAnswer answer = DisplayAnswer::kSilent;
  if (::send(fd, setup, sizeof setup, MSG_NOSIGNAL) == ssize_t(sizeof setup)) {
    pollfd p{fd, POLLIN, 0};
    unsigned char first = 0;
    if (::poll(&p, 1, remaining_ms(end)) == 1)
      answer = ::recv(fd, &first, 1, 0) == 1 ? DisplayAnswer::kAnswers : DisplayAnswer::kAbsent;
  }
  ::close(fd);
  return answer;
}

}  // namespace

DisplayAnswer probe_display(const std::string& display, std::chrono::milliseconds limit) {
  const std::optional<DisplayName> name = parse(display);
  if (!name) return DisplayAnswer::kAbsent;
  // Asked on a thread of its own, as a name lookup cannot be bounded otherwise;
  // a thread still waiting at the bound is left to finish alone.
  struct Shared {
    std::mutex mutex;
    std::condition_variable done;
    std::optional<DisplayAnswer> answer;
  };
  // The thread holds it too, so Shared outlives this call if the thread answers late.
  auto shared = std::make_shared<Shared>();
  const Clock::time_point end = Clock::now() + limit;
  std::thread([shared, name = *name, end] {
    const DisplayAnswer answer = ask(name, end);
    std::lock_guard lock(shared->mutex);
    shared->answer = answer;
    shared->done.notify_all();
  }).detach();
  std::unique_lock lock(shared->mutex);
  // The extra 50 ms leaves room for ask, which stops at end on its own, to deliver its answer. The
  // predicate also covers an answer set before the wait begins.
  if (!shared->done.wait_until(lock, end + std::chrono::milliseconds(50), [&] { return shared->answer.has_value(); }))
    return DisplayAnswer::kSilent;
  return *shared->answer;
}

}  // namespace scenario
