// scenario-tool serve against what a hostile local user can put in its way:
// things that are not texts at a text's name, clients that hold connections,
// and the texts' folder going away.
#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>

#include "serve/serve_process.h"
#include "support/temp_folder.h"
#include "support/tool_harness.h"

namespace scenario::test {
namespace {

namespace fs = std::filesystem;

class ServeBounds : public ::testing::Test {
protected:
  void SetUp() override {
    fs::create_directories(texts());
    dir_.write("texts/line.txt", built_in_line_text());
    dir_.write("texts/service.txt", built_in_service_text());
  }
  fs::path texts() const { return dir_.path() / "texts"; }
  std::string line() const { return (texts() / "line.txt").string(); }
  std::string service() const { return (texts() / "service.txt").string(); }
  // Replaces the line text by a rename, as an editor saves.
  void put_over_line(const std::function<void(const fs::path&)>& make) const {
    const fs::path next = texts() / "line.next";
    fs::remove(next);
    make(next);
    fs::rename(next, texts() / "line.txt");
  }
  int page_status(const ServeProcess& server) const {
    const std::string port = std::to_string(server.port());
    return status_of(
        exchange(server.port(), "GET " + server.page() + " HTTP/1.1\r\nHost: 127.0.0.1:" + port + "\r\n\r\n"));
  }
  TempFolder dir_;
};

// Each thing at the line text's name is refused with its reason on the page,
// and the text put back is compiled again: the server never waits on one.
TEST_F(ServeBounds, KeepsAnsweringWhateverStandsAtATextsName) {
  ServeProcess server(line(), service());
  ASSERT_GT(server.port(), 0) << server.first_line();
  EventStream events(server.port(), server.page());
  size_t at = events.wait_for_text("\"version\":1}");
  const std::string outside = (dir_.path() / "secret.txt").string();
  dir_.write("secret.txt", "SECRET-PIN-4711\n");
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    std::string notice;
  };
  const Case cases[] = {
      {"a pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "it is not a regular file"},
      {"a link out of the folder", [&](const fs::path& p) { fs::create_symlink(outside, p); },
       "it is a link to '" + outside + "', outside the text's folder"},
      {"a device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "it is not a regular file"},
  };
  for (int round = 0; round < 3; ++round) {
    for (const Case& c : cases) {
      put_over_line(c.make);
      at = events.wait_for_text("cannot read '" + line() + "': " + c.notice, at);
      ASSERT_NE(at, std::string::npos) << c.what << " in round " << round;
      EXPECT_EQ(page_status(server), 200) << c.what;
      put_over_line([](const fs::path& p) { std::ofstream(p, std::ios::binary) << built_in_line_text(); });
      at = events.wait_for_text("\"notice\":\"\"", at);
      ASSERT_NE(at, std::string::npos) << "the text back after " << c.what;
    }
  }
  EXPECT_FALSE(events.wait_for([](const std::string& r) { return r.find("SECRET-PIN") != std::string::npos; },
                               std::chrono::milliseconds(0)));
  EXPECT_EQ(server.stop(SIGTERM, std::chrono::seconds(1)), 0);
}

// Event streams beyond the cap are refused at once, and clients that send a
// byte and stall are dropped at the request deadline: neither keeps the
// page out.
TEST_F(ServeBounds, ThePageLoadsPastIdleStreamsAndSlowSenders) {
  ServeProcess server(line(), service());
  ASSERT_GT(server.port(), 0) << server.first_line();
  const std::string host = "Host: 127.0.0.1:" + std::to_string(server.port()) + "\r\n";
  std::vector<int> held;
  int refused = 0;
  for (int i = 0; i < 40; ++i) {
    const int fd = connect_loopback(server.port());
    ASSERT_GE(fd, 0);
    const std::string request = "GET " + server.page() + "events HTTP/1.1\r\n" + host + "\r\n";
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    char head[13] = {};
    timeval wait{10, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    ASSERT_EQ(::recv(fd, head, 12, MSG_WAITALL), 12) << "stream " << i;
    if (std::string(head) == "HTTP/1.1 503") ++refused;
    held.push_back(fd);  // never read again
  }
  EXPECT_EQ(refused, 40 - 16);
  for (int i = 0; i < 60; ++i) {
    const int fd = connect_loopback(server.port());
    ASSERT_GE(fd, 0);
    ::send(fd, "G", 1, MSG_NOSIGNAL);
    held.push_back(fd);
  }
  EXPECT_EQ(page_status(server), 200);
  EXPECT_EQ(server.stop(SIGTERM, std::chrono::seconds(1)), 0);
  for (int fd : held) ::close(fd);
}

TEST_F(ServeBounds, FollowsTheTextsFolderMadeAgain) {
  ServeProcess server(line(), service());
  ASSERT_GT(server.port(), 0) << server.first_line();
  EventStream events(server.port(), server.page());
  size_t at = events.wait_for_text("\"version\":1}");
  fs::remove_all(texts());
  at = events.wait_for_text("is missing", at);
  ASSERT_NE(at, std::string::npos);
  fs::create_directory(texts());
  dir_.write("texts/service.txt", built_in_service_text());
  dir_.write("texts/line.txt", built_in_line_text());
  at = events.wait_for_text("\"notice\":\"\"", at);
  ASSERT_NE(at, std::string::npos) << "the new folder's texts are compiled";

  // Gone with the folder it was in: nothing is left to follow.
  fs::remove_all(dir_.path());
  EXPECT_EQ(server.wait_exit(std::chrono::seconds(10)), 1);
  EXPECT_NE(server.read_error_line().find("is gone and cannot be followed"), std::string::npos);
  fs::create_directory(dir_.path());
}

}  // namespace
}  // namespace scenario::test
