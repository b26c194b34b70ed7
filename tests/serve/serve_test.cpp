// scenario-tool serve as a running process: where it listens, what it
// answers, and how it stops.
#include <fcntl.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <memory>
#include <mutex>
#include <regex>
#include <thread>

#include "serve/serve_process.h"
#include "support/tool_harness.h"

namespace scenario::test {
namespace {

// The tool serving the built-in texts in `dir`.
class Server : public ServeProcess {
public:
  explicit Server(const std::filesystem::path& dir, const std::vector<std::string>& more = {},
                  const char* path_variable = nullptr)
      : ServeProcess((dir / "line.txt").string(), (dir / "service.txt").string(), more, path_variable) {}
};

// A client of the server that waits for each answer as long as it takes: the
// library's own limit is 5 s, which a compile on a loaded machine can pass.
// A server that never answers is ended by the suite's timeout.
std::unique_ptr<httplib::Client> client_of(const Server& server) {
  auto client = std::make_unique<httplib::Client>("127.0.0.1", server.port());
  client->set_read_timeout(std::chrono::hours(1));
  return client;
}

class Serve : public ::testing::Test {
protected:
  void SetUp() override {
    dir_.write("line.txt", built_in_line_text());
    dir_.write("service.txt", built_in_service_text());
  }
  TempFolder dir_;
};

// Every listening TCP socket on `port`, as "address:port" in the hex of /proc/net.
std::vector<std::string> listeners(const char* table, int port) {
  char wanted[8];
  std::snprintf(wanted, sizeof wanted, ":%04X", port);
  std::vector<std::string> found;
  std::ifstream in(table);
  std::string sl, local, remote, state, rest;
  std::getline(in, rest);
  while (in >> sl >> local >> remote >> state && std::getline(in, rest))
    if (state == "0A" && local.ends_with(wanted)) found.push_back(local);
  return found;
}

TEST_F(Serve, ListensOnLoopbackOnly) {
  Server server(dir_.path());
  const int port = server.port();
  ASSERT_GT(port, 0) << server.first_line();
  EXPECT_EQ(server.first_line(), "Serving the live route sheet at http://127.0.0.1:" + std::to_string(port) +
                                     server.page() + " (Ctrl-C stops)");
  char loopback[16];
  std::snprintf(loopback, sizeof loopback, "0100007F:%04X", port);
  EXPECT_EQ(listeners("/proc/net/tcp", port), std::vector<std::string>{loopback});
  EXPECT_EQ(listeners("/proc/net/tcp6", port), std::vector<std::string>{});
  EXPECT_EQ(server.stop(SIGTERM), 0);
}

TEST_F(Serve, AnswersThePageWithItsPolicyAndNothingElse) {
  Server server(dir_.path());
  const std::unique_ptr<httplib::Client> owned = client_of(server);
  httplib::Client& client = *owned;
  httplib::Result page = client.Get(server.page());
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
  EXPECT_EQ(page->get_header_value("X-Content-Type-Options"), "nosniff");
  std::smatch nonce;
  const std::string policy = page->get_header_value("Content-Security-Policy");
  ASSERT_TRUE(std::regex_search(policy, nonce, std::regex("^default-src 'none'; script-src 'nonce-([0-9a-f]{32})'")))
      << policy;
  EXPECT_NE(page->body.find("<script nonce=\"" + nonce[1].str() + "\">"), std::string::npos);
  EXPECT_NE(page->body.find("<g class=\"station\" data-m=\"0\"><title>Valmora: position 0 m"), std::string::npos);
  EXPECT_NE(page->body.find("<title>Route sheet: Valmora \xE2\x80\x94 R 1</title>"), std::string::npos);
  EXPECT_NE(client.Get(server.page())->get_header_value("Content-Security-Policy"), policy) << "a fresh nonce per page";

  const std::string secret = server.page();
  for (const std::string& path : {secret + "index.html", secret + "events/", secret + "favicon.ico",
                                  secret + "sheet.svg", secret + "../line.txt", secret + "%2e%2e/line.txt"}) {
    httplib::Result r = client.Get(path);
    ASSERT_TRUE(r) << path;
    EXPECT_EQ(r->status, 404) << path;
    EXPECT_EQ(r->body, "Not found\n") << path;
  }
  EXPECT_EQ(server.stop(SIGINT), 0);
}

// What a request gets, by its line and headers, from the server as it runs;
// none of it may make the server hold much memory.
TEST_F(Serve, RefusesHostileRequestsBeforeReadingThem) {
  Server server(dir_.path());
  const std::string port = std::to_string(server.port());
  const std::string page = server.page();
  const std::string ours = "Host: 127.0.0.1:" + port + "\r\n";
  const std::string megabytes(8 << 20, 'x');
  struct Case {
    const char* what;
    std::string request;
    int status;
    std::string body;  // empty: not compared
  };
  const Case cases[] = {
      {"the page", "GET " + page + " HTTP/1.1\r\n" + ours + "\r\n", 200, ""},
      {"the page by name", "HEAD " + page + " HTTP/1.1\r\nHost: localhost:" + port + "\r\n\r\n", 200, ""},
      {"a big POST", "POST / HTTP/1.1\r\n" + ours + "Content-Length: 1073741824\r\n\r\n" + megabytes, 405,
       "Method not allowed: this server only shows the page (GET or HEAD)\n"},
      {"a big POST with the secret",
       "POST " + page + " HTTP/1.1\r\n" + ours + "Transfer-Encoding: chunked\r\n\r\n" + megabytes, 405, ""},
      {"a PUT waiting to send",
       "PUT " + page + " HTTP/1.1\r\n" + ours + "Expect: 100-continue\r\nContent-Length: 9\r\n\r\n", 405, ""},
      {"a GET with a body", "GET " + page + " HTTP/1.1\r\n" + ours + "Content-Length: 5\r\n\r\nhello", 413,
       "Request too large: this server takes no request bodies\n"},
      {"another site's page", "GET " + page + " HTTP/1.1\r\n" + ours + "Origin: http://127.0.0.1:1\r\n\r\n", 403,
       "Forbidden: requests sent by pages of other sites are refused\n"},
      {"a null origin", "GET " + page + "events HTTP/1.1\r\n" + ours + "Origin: null\r\n\r\n", 403, ""},
      {"a cross-site fetch", "GET " + page + " HTTP/1.1\r\n" + ours + "Sec-Fetch-Site: cross-site\r\n\r\n", 403, ""},
      {"another port's page", "GET " + page + " HTTP/1.1\r\n" + ours + "Sec-Fetch-Site: same-site\r\n\r\n", 403, ""},
      {"no secret", "GET / HTTP/1.1\r\n" + ours + "\r\n", 404, "Not found\n"},
      {"the old stream", "GET /events HTTP/1.1\r\n" + ours + "\r\n", 404, "Not found\n"},
      {"a wrong secret", "GET /" + std::string(32, '0') + "/ HTTP/1.1\r\n" + ours + "\r\n", 404, ""},
      {"a traversal", "GET /.." + page + " HTTP/1.1\r\n" + ours + "\r\n", 404, ""},
      {"a wrong host", "GET " + page + " HTTP/1.1\r\nHost: rebound.example:" + port + "\r\n\r\n", 403,
       "Forbidden: this server answers only requests to 127.0.0.1:" + port + "\n"},
      {"a host without the port", "GET " + page + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", 403, ""},
      {"no host", "GET " + page + " HTTP/1.1\r\n\r\n", 403, ""},
      {"a head without end", "GET " + page + " HTTP/1.1\r\n" + ours + "X-Long: " + megabytes, 400, "Bad request\n"},
  };
  const long before = server.peak_kib();
  for (const Case& c : cases) {
    const std::string answer = exchange(server.port(), c.request);
    EXPECT_EQ(status_of(answer), c.status) << c.what << ": " << answer.substr(0, 200);
    if (!c.body.empty()) {
      EXPECT_EQ(body_of(answer), c.body) << c.what;
    }
    const std::string head = answer.substr(0, answer.find("\r\n\r\n"));
    for (const std::string header : {"X-Content-Type-Options: nosniff", "Cache-Control: no-store"}) {
      EXPECT_NE(head.find(header), std::string::npos) << c.what << ": " << header;
      EXPECT_EQ(head.find(header), head.rfind(header)) << c.what << ": " << header << " twice";
    }
    if (c.status == 405) {
      EXPECT_NE(head.find("Allow: GET, HEAD"), std::string::npos) << c.what;
    }
  }
  EXPECT_LT(server.peak_kib() - before, 16 * 1024) << "no request is held whole";
  EXPECT_EQ(server.stop(SIGTERM), 0);
}

TEST_F(Serve, StreamsTheViewAndStopsWithAStreamOpen) {
  Server server(dir_.path());
  const std::unique_ptr<httplib::Client> owned = client_of(server);
  httplib::Client& client = *owned;
  std::mutex mutex;
  std::condition_variable changed;
  std::string received;
  bool stream_ended = false;
  std::thread reader([&] {
    client.Get(server.page() + "events", [&](const char* data, size_t length) {
      std::lock_guard lock(mutex);
      received.append(data, length);
      changed.notify_all();
      return true;
    });
    std::lock_guard lock(mutex);
    stream_ended = true;
    changed.notify_all();
  });
  {
    // The server is stopped once the first event is in, or the stream has ended without one.
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return stream_ended || received.find("\n\n") != std::string::npos; });
  }
  EXPECT_EQ(server.stop(SIGTERM), 0);
  reader.join();
  ASSERT_TRUE(received.starts_with("retry: 1000\ndata: {")) << received.substr(0, 80);
  EXPECT_NE(received.find("\"version\":1}"), std::string::npos);
  EXPECT_EQ(received.find('\n', 12), received.find("\n\n"));  // the view is one line
  EXPECT_EQ(server.read_line(), "Stopped.");
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) files.push_back(entry.path().filename());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"line.txt", "service.txt"})) << "it writes nothing";
}

TEST_F(Serve, RefusesAPortThatIsTaken) {
  Server first(dir_.path());
  const std::string port = std::to_string(first.port());
  const ToolRun second = run_tool({"serve", (dir_.path() / "line.txt").string(), (dir_.path() / "service.txt").string(),
                                   "--port", port, "--route", "Valmora", "--train", "R 1"});
  EXPECT_EQ(second.status, 1);
  EXPECT_EQ(second.err, "scenario-tool: cannot listen on 127.0.0.1:" + port + ": the port is taken\n");
}

// Texts whose names give no route are refused before anything is served.
TEST_F(Serve, AsksForTheNamesOfTextsNotNamedForThem) {
  const ToolRun run = run_tool({"serve", "line.txt", "service.txt"});
  EXPECT_EQ(run.status, 64);
  EXPECT_EQ(run.err,
            "scenario-tool: cannot take the route name from 'line.txt': a line text is named <route>_linea.txt; rename "
            "the texts or pass --route and --train\n");
}

TEST_F(Serve, RefusesTextsInAFolderThatDoesNotExist) {
  const std::string gone = (dir_.path() / "gone").string();
  const ToolRun run = run_tool({"serve", gone + "/Valmora_linea.txt", (dir_.path() / "Valmora_R 1-.txt").string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "scenario-tool: cannot watch '" + gone + "': No such file or directory\n");
}

TEST_F(Serve, OpensThePageWithXdgOpen) {
  // The stand-in writes what it was asked to open into a FIFO, which the test
  // reads: the read ends when the stand-in has run.
  dir_.write("xdg-open", "#!/bin/sh\necho \"$1\" >\"${0%/*}/opened\"\n");
  std::filesystem::permissions(dir_.path() / "xdg-open", std::filesystem::perms::owner_all);
  ASSERT_EQ(mkfifo((dir_.path() / "opened").c_str(), 0600), 0);
  const std::string path = "PATH=" + dir_.path().string();
  Server server(dir_.path(), {"--open"}, path.c_str());
  std::ifstream fifo(dir_.path() / "opened");
  std::string opened;
  std::getline(fifo, opened);
  EXPECT_EQ(opened, "http://127.0.0.1:" + std::to_string(server.port()) + server.page());
  EXPECT_EQ(server.stop(SIGTERM), 0);
}

}  // namespace
}  // namespace scenario::test
