#include "serve/server.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/random.h>
#include <sys/signalfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <system_error>
#include <thread>

#include "serve/admission.h"
#include "serve/connections.h"
#include "serve/hub.h"
#include "serve/page.h"
#include "serve/text_watch.h"

extern char** environ;

namespace scenario::tools {
namespace {

constexpr int kFailure = 1;
constexpr char kHost[] = "127.0.0.1";
// A save often comes as several events (a rename, then the folder's other
// files); the texts are read once the folder has been quiet this long.
constexpr int kSettleMs = 40;
constexpr auto kLongestSettle = std::chrono::milliseconds(250);
// How often a stream with nothing new sends a comment line: writing is how a
// page that has gone is noticed, and its thread freed.
constexpr auto kStreamPulse = std::chrono::seconds(1);
// Every connection holds a worker while it lasts: the open pages' streams
// (capped) and any client that sends its request slowly (for at most the
// request deadline). Enough workers that neither keeps the page out.
constexpr int kWorkers = 96;
constexpr int kMostStreams = 16;
constexpr ConnectionBounds kBounds{std::chrono::seconds(5), std::chrono::seconds(2), std::chrono::seconds(5),
                                   64 * 1024};
constexpr int kFirstOpenPort = 1024;

// SIGINT and SIGTERM, delivered as a descriptor to poll, for the life of the
// server; SIGPIPE ignored, as a page may close while it is being written to.
class StopSignals {
public:
  StopSignals() {
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop, &saved_mask_);  // before any thread starts, so that all inherit it
    fd_ = signalfd(-1, &stop, SFD_CLOEXEC);
    if (fd_ < 0) throw std::system_error(errno, std::generic_category(), "signalfd");
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &saved_pipe_);
  }
  ~StopSignals() {
    ::close(fd_);
    sigaction(SIGPIPE, &saved_pipe_, nullptr);
    pthread_sigmask(SIG_SETMASK, &saved_mask_, nullptr);
  }
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;
  int fd() const { return fd_; }
  // Takes the pending stop signal, so that it is not delivered once unblocked.
  void take() const {
    signalfd_siginfo info;
    [[maybe_unused]] const ssize_t n = ::read(fd_, &info, sizeof info);
  }

private:
  int fd_ = -1;
  sigset_t saved_mask_{};
  struct sigaction saved_pipe_ {};
};

// 16 random bytes in hex: a page's script nonce, or the server's secret.
std::string random_hex() {
  unsigned char bytes[16];
  if (getrandom(bytes, sizeof bytes, 0) != ssize_t(sizeof bytes))
    throw std::system_error(errno, std::generic_category(), "getrandom");
  static const char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char b : bytes) hex += {kHex[b >> 4], kHex[b & 15]};
  return hex;
}

// The page as it is. Given whole, the library would compress it for a
// browser that accepts Brotli, at the slowest setting: on the loopback that
// costs a second and saves nothing. A body of known length it sends as it is.
void send_as_is(httplib::Response& res, std::string body, const char* type) {
  auto shared = std::make_shared<const std::string>(std::move(body));
  res.set_content_provider(shared->size(), type, [shared](size_t offset, size_t length, httplib::DataSink& sink) {
    return sink.write(shared->data() + offset, length);
  });
}

void serve_page(const LiveTexts& texts, const LiveHub& hub, httplib::Response& res) {
  const std::string nonce = random_hex();
  res.set_header("Content-Security-Policy", content_security_policy(nonce));
  send_as_is(res, live_page(texts, *hub.current(), nonce), "text/html; charset=utf-8");
}

// The update stream: the newest view at once, then every newer one. Each
// stream holds a worker for as long as its page is open, so their number
// is capped.
void serve_stream(LiveHub& hub, StreamSlots& slots, httplib::Response& res) {
  std::shared_ptr<void> slot = slots.take();
  if (!slot) {
    res.status = 503;
    return;
  }
  auto seen = std::make_shared<uint64_t>(0);
  res.set_chunked_content_provider("text/event-stream", [&hub, seen, slot](size_t, httplib::DataSink& sink) {
    std::shared_ptr<const LiveView> view = hub.next(*seen, kStreamPulse);
    if (hub.stopped()) {
      sink.done();
      return true;
    }
    std::string event = ": waiting for a save\n\n";
    if (view) {
      event = (*seen == 0 ? "retry: 1000\n" : "") + std::string("data: ") + live_update(*view) + "\n\n";
      *seen = view->version;
    }
    return sink.write(event.data(), event.size());
  });
}

RequestHead head_of(const httplib::Request& req) {
  return {req.method,
          req.path,
          req.get_header_value("Host"),
          req.get_header_value("Origin"),
          req.get_header_value("Sec-Fetch-Site"),
          req.get_header_value("Content-Length"),
          req.get_header_value("Transfer-Encoding"),
          req.get_header_value("Expect")};
}

// Refuses what admission refuses; called once the request's head is read
// and before any body is.
bool refused(const httplib::Request& req, httplib::Response& res, const ServerAddress& address) {
  const std::optional<Refusal> no = refusal(head_of(req), address);
  if (!no) return false;
  res.status = no->status;
  if (no->status == 405) res.set_header("Allow", "GET, HEAD");
  res.set_content(no->body, "text/plain; charset=utf-8");
  return true;
}

// Only the page and its stream, at the secret path, and only for requests
// addressed to this machine by name or number: a page elsewhere that has a
// name of its own resolve to 127.0.0.1 gets nothing.
void route(httplib::Server& server, const LiveTexts& texts, LiveHub& hub, StreamSlots& slots,
           const ServerAddress& address) {
  server.set_default_headers(
      {{"Cache-Control", "no-store"}, {"X-Content-Type-Options", "nosniff"}, {"Referrer-Policy", "no-referrer"}});
  server.set_pre_routing_handler([address](const httplib::Request& req, httplib::Response& res) {
    return refused(req, res, address) ? httplib::Server::HandlerResponse::Handled
                                      : httplib::Server::HandlerResponse::Unhandled;
  });
  // A client that waits for leave to send a body is answered at once.
  server.set_expect_100_continue_handler([address](const httplib::Request& req, httplib::Response& res) {
    if (!refused(req, res, address)) {
      res.status = 413;
      res.set_content(status_body(413), "text/plain; charset=utf-8");
    }
    return res.status;
  });
  server.Get(page_path(address), [&](const httplib::Request&, httplib::Response& res) { serve_page(texts, hub, res); });
  server.Get(stream_path(address),
             [&](const httplib::Request&, httplib::Response& res) { serve_stream(hub, slots, res); });
  server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (res.body.empty()) res.set_content(status_body(res.status), "text/plain; charset=utf-8");
  });
  server.set_payload_max_length(0);
  server.new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
}

// Why `port` cannot be had, as the system says it when asked again.
std::string bind_failure(int port) {
  const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(uint16_t(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const int yes = 1;
  setsockopt(probe, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  const int e = ::bind(probe, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0 ? 0 : errno;
  ::close(probe);
  if (e == EADDRINUSE) return "the port is taken";
  if (e == EACCES) return "ports below " + std::to_string(kFirstOpenPort) + " need the system's permission";
  if (e == 0) return "the port could not be bound";
  return std::strerror(e);
}

// The server bound to 127.0.0.1 at `port` (0: one the system picks); the
// port it has, or 0 or less when it cannot be had.
int bind_loopback(httplib::Server& server, int port) {
  // The library would also share the port with any other socket that asks
  // (SO_REUSEPORT), so that a second server on a taken port would get half
  // of its requests. Only a closed server's lingering port is reused.
  server.set_socket_options([](socket_t sock) {
    const int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  if (port == 0) return server.bind_to_any_port(kHost);
  return server.bind_to_port(kHost, port) ? port : -1;
}

// The thread that serves, once the server runs: a stop before that would
// not reach it, and the join would wait for ever.
std::thread start(httplib::Server& server) {
  auto listened = std::make_shared<std::atomic<bool>>(false);
  std::thread listener([&server, listened] {
    server.listen_after_bind();
    *listened = true;
  });
  while (!server.is_running() && !*listened) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return listener;
}

// Compiles the texts again after every save, until a stop signal comes.
void follow(TextWatch& watch, const StopSignals& stop, const LiveTexts& texts, LiveHub& hub) {
  using Clock = std::chrono::steady_clock;
  pollfd fds[2] = {{watch.fd(), POLLIN, 0}, {stop.fd(), POLLIN, 0}};
  bool saved = false;         // a save not yet compiled
  Clock::time_point since{};  // when it was seen
  for (;;) {
    const int n = ::poll(fds, 2, saved ? kSettleMs : -1);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw std::system_error(errno, std::generic_category(), "poll");
    if (fds[1].revents & POLLIN) return stop.take();
    if (n > 0) {
      if (watch.changed() && !saved) {
        saved = true;
        since = Clock::now();
      }
      // A folder that is never quiet (a build writing beside the texts) still gets its compile.
      if (!saved || Clock::now() - since < kLongestSettle) continue;
    }
    saved = false;
    hub.publish(std::make_shared<const LiveView>(make_view(texts, hub.current().get())));
  }
}

// The desktop's browser, through xdg-open; a failure is only noted.
pid_t open_in_browser(const std::string& url, std::ostream& err) {
  pid_t pid = -1;
  const char* argv[] = {"xdg-open", url.c_str(), nullptr};
  const int e = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ);
  if (e != 0) {
    err << "scenario-tool: cannot run xdg-open: " << std::strerror(e) << "; open " << url << " yourself\n";
    return -1;
  }
  return pid;
}

}  // namespace

int run_serve(const ServeOptions& o, std::ostream& out, std::ostream& err) {
  const LiveTexts& texts = o.texts;
  StopSignals signals;
  std::unique_ptr<TextWatch> watch;
  try {
    watch = std::make_unique<TextWatch>(std::vector<std::string>{texts.line_path, texts.service_path});
  } catch (const std::system_error& e) {
    err << "scenario-tool: " << e.what() << "\n";
    return kFailure;
  }
  LiveHub hub;
  hub.publish(std::make_shared<const LiveView>(make_view(texts, nullptr)));
  BoundedServer server(kBounds);
  const int port = bind_loopback(server, o.port);
  if (port <= 0) {
    err << "scenario-tool: cannot listen on " << kHost << ":" << o.port << ": " << bind_failure(o.port) << "\n";
    return kFailure;
  }
  const ServerAddress address{port, random_hex()};
  StreamSlots slots(kMostStreams);
  route(server, texts, hub, slots, address);
  std::thread listener = start(server);
  const std::string url = "http://" + std::string(kHost) + ":" + std::to_string(port) + page_path(address);
  out << "Serving the live route sheet at " << url << " (Ctrl-C stops)" << std::endl;
  const pid_t opener = o.open ? open_in_browser(url, err) : -1;
  int status = 0;
  try {
    follow(*watch, signals, texts, hub);
  } catch (const std::system_error& e) {  // the texts' folder went for good
    err << "scenario-tool: " << e.what() << "\n";
    status = kFailure;
  }
  hub.stop();
  server.stop_all();
  listener.join();
  if (opener > 0) ::waitpid(opener, nullptr, WNOHANG);
  out << "Stopped." << std::endl;
  return status;
}

}  // namespace scenario::tools
