#pragma once
// scenario-tool serve run as a process for the tests: started on two texts,
// its address read from its first line, spoken to over raw sockets or the
// HTTP library, and stopped by a signal.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

extern char** environ;

namespace scenario::test {

class ServeProcess {
public:
  ServeProcess(const std::string& line, const std::string& service, const std::vector<std::string>& more = {},
               const char* path_variable = nullptr) {
    int out[2], err[2];
    EXPECT_EQ(pipe(out), 0);
    EXPECT_EQ(pipe(err), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    // The tests' texts are not named for a route and train, so the names are given.
    std::vector<const char*> argv = {SCENARIO_TOOL_EXE, "serve",   line.c_str(), service.c_str(),
                                     "--route",         "Valmora", "--train",    "R 1"};
    for (const std::string& word : more) argv.push_back(word.c_str());
    argv.push_back(nullptr);
    std::vector<const char*> env;
    for (char** e = environ; *e; ++e)
      if (!path_variable || !std::string_view(*e).starts_with("PATH=")) env.push_back(*e);
    if (path_variable) env.push_back(path_variable);
    env.push_back(nullptr);
    // A test run from a background shell ignores SIGINT; the server must see it.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    posix_spawnattr_setsigdefault(&attributes, &stop);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    EXPECT_EQ(posix_spawn(&pid_, SCENARIO_TOOL_EXE, &actions, &attributes, const_cast<char* const*>(argv.data()),
                          const_cast<char* const*>(env.data())),
              0);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    close(err[1]);
    out_ = out[0];
    err_ = err[0];
    first_line_ = read_line();
    std::smatch m;
    if (std::regex_search(first_line_, m, std::regex(R"(http://127\.0\.0\.1:(\d+)(/[0-9a-f]{32}/) )"))) {
      port_ = std::stoi(m[1]);
      page_ = m[2];
    }
  }
  ~ServeProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(out_);
    close(err_);
  }
  ServeProcess(const ServeProcess&) = delete;
  ServeProcess& operator=(const ServeProcess&) = delete;

  const std::string& first_line() const { return first_line_; }
  int port() const { return port_; }
  pid_t pid() const { return pid_; }
  // The page's path, with the secret the server printed: "/<secret>/".
  const std::string& page() const { return page_; }
  std::string read_line() { return line_from(out_); }
  std::string read_error_line() { return line_from(err_); }

  // The exit status after `signal`, or -1 when it has not ended within `limit`.
  int stop(int signal, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    kill(pid_, signal);
    return wait_exit(limit);
  }
  int wait_exit(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return -1;
  }
  // The most memory the server has held, in KiB.
  long peak_kib() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string key;
    long value = -1;
    while (status >> key)
      if (key == "VmHWM:" && status >> value) return value;
    return -1;
  }

private:
  static std::string line_from(int fd) {
    std::string line;
    char c;
    while (::read(fd, &c, 1) == 1 && c != '\n') line += c;
    return line;
  }

  pid_t pid_ = -1;
  int out_ = -1, err_ = -1;
  std::string first_line_;
  int port_ = -1;
  std::string page_;
};

// A TCP connection to 127.0.0.1:port from the loopback address `from`
// (another local client), or -1. A receive buffer of `buffer` bytes, when
// given, is set before the connection is made, so that it holds.
inline int connect_loopback(int port, const char* from = nullptr, int buffer = 0) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (buffer > 0) setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  if (from) {
    inet_pton(AF_INET, from, &addr.sin_addr);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
      ::close(fd);
      return -1;
    }
  }
  addr.sin_port = htons(uint16_t(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Sends `request` as it is and reads the answer until the server closes;
// what could not be sent (the server stopped reading) is left unsent.
inline std::string exchange(int port, const std::string& request) {
  const int fd = connect_loopback(port);
  if (fd < 0) return {};
  timeval wait{10, 0};
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  for (size_t at = 0; at < request.size();) {
    const ssize_t n = ::send(fd, request.data() + at, request.size() - at, MSG_NOSIGNAL);
    if (n <= 0) break;
    at += size_t(n);
  }
  std::string answer;
  char piece[4096];
  for (ssize_t n; (n = ::recv(fd, piece, sizeof piece, 0)) > 0;) answer.append(piece, size_t(n));
  ::close(fd);
  return answer;
}

// The status of a raw HTTP answer; 0 when there is none.
inline int status_of(const std::string& answer) {
  std::smatch m;
  return std::regex_search(answer, m, std::regex(R"(^HTTP/1\.1 (\d{3}) )")) ? std::stoi(m[1]) : 0;
}

inline std::string body_of(const std::string& answer) {
  const size_t end = answer.find("\r\n\r\n");
  return end == std::string::npos ? std::string() : answer.substr(end + 4);
}

// The server's event stream, read on a thread of its own; a test waits for
// what it expects to arrive.
class EventStream {
public:
  EventStream(int port, const std::string& path) : fd_(connect_loopback(port)) {
    const std::string request =
        "GET " + path + "events HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n\r\n";
    ::send(fd_, request.data(), request.size(), MSG_NOSIGNAL);
    reader_ = std::thread([this] {
      char piece[4096];
      for (ssize_t n; (n = ::recv(fd_, piece, sizeof piece, 0)) > 0;) {
        std::lock_guard lock(mutex_);
        received_.append(piece, size_t(n));
        arrived_.notify_all();
      }
    });
  }
  ~EventStream() {
    ::shutdown(fd_, SHUT_RDWR);
    reader_.join();
    ::close(fd_);
  }
  // Waits up to `limit` for what was received to satisfy `done`.
  bool wait_for(const std::function<bool(const std::string&)>& done,
                std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    std::unique_lock lock(mutex_);
    return arrived_.wait_for(lock, limit, [&] { return done(received_); });
  }
  // Waits for an event that holds `text` after the first `after` bytes; where it ends.
  size_t wait_for_text(const std::string& text, size_t after = 0) {
    size_t found = std::string::npos;
    wait_for([&](const std::string& r) { return (found = r.find(text, after)) != std::string::npos; });
    return found == std::string::npos ? found : found + text.size();
  }

private:
  int fd_;
  std::thread reader_;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::string received_;
};

}  // namespace scenario::test
