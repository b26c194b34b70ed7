/*
 * Drives the language server the way an editor would, at three depths: the frame reader and
 * message sorter on their own, a Server inside this process fed one message at a time through
 * LspSession, and run_lsp over whole streams. Received gathers what the server writes and hands it
 * over only flush by flush, so LspSession can wait on a condition variable until a compile running
 * on the server's thread has published its diagnostics. The server tests write partner texts into
 * a TempFolder and compare published diagnostics, hovers, completions, outlines and definitions
 * exactly. The other tests cover error codes, pairing by file name, UTF-16 columns, size limits,
 * memory across compiles, and a pipe standing where a partner file should be.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>

#if defined(__SANITIZE_ADDRESS__)
// Set when GCC reports AddressSanitizer through __SANITIZE_ADDRESS__. The memory test then asks
// LeakSanitizer instead of reading the resident size.
#define SCENARIO_LEAK_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang's test. It sits inside the defined(__has_feature) check because a preprocessor without
// __has_feature could not read the call.
#define SCENARIO_LEAK_SANITIZER 1
#endif
#endif
#ifdef SCENARIO_LEAK_SANITIZER
#include <sanitizer/lsan_interface.h>
#endif

#include "support/temp_folder.h"
#include "support/tool_harness.h"
#include "lsp/messages.h"
#include "lsp/server.h"

namespace scenario::test {
namespace {

using tools::lsp::Frame;
using tools::lsp::FrameReader;
using tools::lsp::Incoming;
using tools::lsp::Json;

// A text of the small scenario in tests/data/route-sheet.
std::string fixture(const std::string& name) {
  // Read in binary mode so the fixtures' CRLF line ends reach the server unchanged; the expected
  // line and character positions depend on them. A missing file leaves the stream empty, so the
  // result is an empty string rather than an error here.
  std::ifstream in(std::string(SCENARIO_TEST_DATA) + "/route-sheet/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Content-Length counts the bytes of the body. For the 7-byte {"a":1} this gives "Content-Length:
// 7\r\n\r\n" followed by the body.
std::string framed(const std::string& body) {
  return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Collects every frame up to kEnd, including kBadHeader and kTooLarge frames, which carry a
// problem instead of a body. The default limit is the server's own; the frame test passes 32 so
// small bodies can cross it.
std::vector<Frame> frames_of(const std::string& stream, size_t largest = tools::lsp::kLargestBody) {
  std::istringstream in(stream);
  FrameReader reader(in, largest);
  std::vector<Frame> frames;
  for (Frame f = reader.next(); f.kind != Frame::kEnd; f = reader.next()) frames.push_back(f);
  return frames;
}

// After a damaged header or an oversized body, the reader goes on to the next message and reads it
// whole. A stream that stops inside a header or a body gives no further frame at all, not even a
// problem.
TEST(LspFrames, ReadsMessagesAndSkipsWhatItCannotTake) {
  struct Case {
    const char* what;
    std::string stream;
    std::vector<std::pair<Frame::Kind, std::string>> expected;  // kind and body or problem
  };
  // 7 bytes long, which is why several cases write "Content-Length: 7" by hand and still frame it
  // correctly.
  const std::string a = R"({"a":1})";
  // The 9000-character name is longer than the reader takes for one header line, and is reported
  // as a malformed line. The 40 blanks are over the 32-byte limit used below, so they are skipped
  // whole and the next message still arrives.
  const std::vector<Case> cases = {
      {"two messages back to back", framed(a) + framed("[]"), {{Frame::kBody, a}, {Frame::kBody, "[]"}}},
      {"other headers, any case, blanks around the value",
       "Content-Type: application/vscode-jsonrpc; charset=utf-8\r\ncontent-length:  7 \r\n\r\n" + a,
       {{Frame::kBody, a}}},
      {"a bare LF ends a header line", "Content-Length: 7\n\n" + a, {{Frame::kBody, a}}},
      {"no Content-Length, then a good message",
       "X: 1\r\n\r\n" + framed(a),
       {{Frame::kBadHeader, "the header has no Content-Length"}, {Frame::kBody, a}}},
      {"a length that is not a number",
       "Content-Length: 7x\r\n\r\n" + framed(a),
       {{Frame::kBadHeader, "the Content-Length header is not one decimal number"}, {Frame::kBody, a}}},
      {"two lengths that disagree",
       "Content-Length: 7\r\nContent-Length: 8\r\n\r\n" + framed(a),
       {{Frame::kBadHeader, "the Content-Length header is not one decimal number"}, {Frame::kBody, a}}},
      {"a line without a colon",
       "hello\r\n\r\n" + framed(a),
       {{Frame::kBadHeader, "a header line is not 'Name: value'"}, {Frame::kBody, a}}},
      {"a header line longer than the limit",
       std::string(9000, 'x') + ": 1\r\n\r\n" + framed(a),
       {{Frame::kBadHeader, "a header line is not 'Name: value'"}, {Frame::kBody, a}}},
      {"a body above the limit is dropped whole",
       framed(std::string(40, ' ')) + framed(a),
       {{Frame::kTooLarge, "a message of 40 bytes is larger than the 32 bytes the server reads"}, {Frame::kBody, a}}},
      {"a body cut short ends the stream", "Content-Length: 100\r\n\r\n" + a, {}},
      {"a header cut short ends the stream", "Content-Length: 7\r\n", {}},
      {"an empty stream", "", {}},
  };
  for (const Case& c : cases) {
    // Every case uses the same 32-byte body limit, so only the 40-blank body is too large.
    const std::vector<Frame> frames = frames_of(c.stream, 32);
    ASSERT_EQ(frames.size(), c.expected.size()) << c.what;
    for (size_t i = 0; i < frames.size(); ++i) {
      EXPECT_EQ(frames[i].kind, c.expected[i].first) << c.what;
      // A body frame is compared by its body, and any other frame by its problem text.
      EXPECT_EQ(frames[i].kind == Frame::kBody ? frames[i].body : frames[i].problem, c.expected[i].second) << c.what;
    }
  }
}

// read_incoming sorts each body into request, notification, reply or invalid. For invalid messages
// the ready-made error answer is checked: -32700 when the text is not JSON, -32600 when the JSON
// is not a usable message. The answer keeps the message's id when that id was read and is a number
// or string; otherwise it is null.
TEST(LspFrames, TellsRequestsNotificationsAndRepliesApart) {
  struct Case {
    std::string body;
    Incoming::Kind kind;
    std::string answer;  // the error answer, for kInvalid
  };
  const std::vector<Case> cases = {
      {R"({"jsonrpc":"2.0","id":1,"method":"shutdown"})", Incoming::kRequest, ""},
      {R"({"jsonrpc":"2.0","id":"x","method":"a","params":[1]})", Incoming::kRequest, ""},
      {R"({"jsonrpc":"2.0","method":"exit"})", Incoming::kNotification, ""},
      {R"({"jsonrpc":"2.0","id":7,"result":null})", Incoming::kReply, ""},
      {R"({"jsonrpc":"2.0","id":8,"method":"shutdown","params":null})", Incoming::kRequest, ""},
      {R"({"jsonrpc":"2.0","id":1,"method":)", Incoming::kInvalid,
       R"({"error":{"code":-32700,"message":"the message is not JSON"},"id":null,"jsonrpc":"2.0"})"},
      {R"([1,2])", Incoming::kInvalid,
       R"({"error":{"code":-32600,"message":"a message must be a JSON object"},"id":null,"jsonrpc":"2.0"})"},
      {R"({"id":3,"method":"a"})", Incoming::kInvalid,
       R"({"error":{"code":-32600,"message":"the message is not JSON-RPC 2.0"},"id":3,"jsonrpc":"2.0"})"},
      {R"({"jsonrpc":"2.0","id":{"a":1},"method":"a"})", Incoming::kInvalid,
       R"({"error":{"code":-32600,"message":"an id must be a number or a string"},"id":null,"jsonrpc":"2.0"})"},
      {R"({"jsonrpc":"2.0","id":null,"method":"a"})", Incoming::kInvalid,
       R"({"error":{"code":-32600,"message":"a request's id must not be null"},"id":null,"jsonrpc":"2.0"})"},
      {R"({"jsonrpc":"2.0","id":4})", Incoming::kInvalid,
       R"({"error":{"code":-32600,"message":"the message has no method"},"id":4,"jsonrpc":"2.0"})"},
      {R"({"jsonrpc":"2.0","id":5,"method":12})", Incoming::kInvalid,
       R"({"error":{"code":-32600,"message":"the method must be a string"},"id":5,"jsonrpc":"2.0"})"},
      {R"({"jsonrpc":"2.0","id":6,"method":"a","params":"x"})", Incoming::kInvalid,
       R"({"error":{"code":-32600,"message":"params must be an object or an array"},"id":6,"jsonrpc":"2.0"})"},
      // Nested deeper than the cap: refused before it is parsed; strings do not count.
      {R"({"jsonrpc":"2.0","id":9,"method":"a","params":)" + std::string(100, '[') + std::string(100, ']') + "}",
       Incoming::kInvalid,
       R"({"error":{"code":-32600,"message":"the message nests arrays and objects deeper than 64 levels"},"id":null,"jsonrpc":"2.0"})"},
      {R"({"jsonrpc":"2.0","id":10,"method":"a","params":[")" + std::string(100, '[') + R"(\"]"]})", Incoming::kRequest,
       ""},
  };
  for (const Case& c : cases) {
    // Only kInvalid cases carry an answer to compare, so the other kinds are checked by kind
    // alone.
    const Incoming m = tools::lsp::read_incoming(c.body);
    EXPECT_EQ(m.kind, c.kind) << c.body;
    if (c.kind == Incoming::kInvalid) {
      // Compared as the dumped text, so each expected string lists its keys in the order the dump
      // writes them (error, id, jsonrpc).
      EXPECT_EQ(m.answer.dump(), c.answer) << c.body;
    }
  }
}

// What the server writes, as its client reads it: the bytes of each flush.
// The server flushes once it has written what belongs together (an answer,
// or the diagnostics of the texts of one compile).
class Received : public std::streambuf {
public:
  // The frames flushed since the last call, once `enough` holds for them.
  template <class Enough>
  std::vector<Json> frames(Enough enough) {
    // Holds mutex_ for the whole wait, so sync cannot add bytes between the last check of `enough`
    // and the clearing below. A flush that arrives afterwards is left for the next call.
    std::unique_lock lock(mutex_);
    std::vector<Json> got;
    // With a predicate, wait_for checks it before sleeping, so frames flushed before this call
    // count at once. After two minutes the test fails, but whatever arrived is still returned.
    const bool arrived = flushed_.wait_for(lock, std::chrono::minutes(2), [&] {
      // Each wake-up parses all bytes flushed so far from the start, because the frames awaited
      // may arrive over several flushes.
      got.clear();
      for (const Frame& f : frames_of(flushed_bytes_)) got.push_back(Json::parse(f.body));
      return enough(got);
    });
    // Reported but not fatal, so the caller's own size checks show what was missing.
    EXPECT_TRUE(arrived) << "the server never wrote what the client waits for";
    // Clearing here means each call sees only what was flushed after the previous call.
    flushed_bytes_.clear();
    return got;
  }

protected:
  // Takes single characters. pending_ is touched without mutex_, because only the server's writing
  // thread reaches it, under the server's own lock.
  int overflow(int c) override {
    // eof is a signal rather than a character, so it is not stored. Returning c instead of eof
    // reports success to the stream.
    if (c != traits_type::eof()) pending_ += char(c);
    return c;
  }
  // Takes whole blocks the ostream passes on at once; the whole block is always accepted.
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    pending_.append(s, size_t(n));
    return n;
  }
  // Runs on each flush of the server's ostream. It moves the pending bytes into the shared buffer
  // and wakes the waiting client, so the client only ever sees whole groups of frames.
  int sync() override {
    std::lock_guard lock(mutex_);
    flushed_bytes_ += pending_;
    pending_.clear();
    flushed_.notify_all();
    return 0;
  }

private:
  std::string pending_;  // written by the server, under its own lock
  std::mutex mutex_;
  std::condition_variable flushed_;
  std::string flushed_bytes_;
};

// A server in the test process, talked to as its client: each message is
// taken, and what the server wrote comes back. A text opened, changed or
// saved is compiled on the server's own thread; the client learns the
// compile is over from the diagnostics published for that text (those of
// its partner come in the same write), or from the log message that says
// the notification could not be taken.
class LspSession {
public:
  // take answers false once the server wants to stop (after exit), which is what ended() reports.
  // For a message that compiles nothing the predicate holds at once, so only what the server
  // flushed before take returned is collected.
  std::vector<Json> send(const Json& message) {
    const bool more = server_.take(tools::lsp::read_incoming(message.dump()));
    if (!more) ended_ = true;
    // Worked out before waiting: a didOpen, didChange or didSave taken while the server runs must
    // publish for its own text before the wait may end.
    const std::optional<Json> compiled = compiled_text(message);
    std::vector<Json> written = received_.frames([&](const std::vector<Json>& got) {
      if (!compiled) return true;
      // Any matching frame ends the wait; the partner's publish comes in the same flush as the
      // text's own.
      return std::any_of(got.begin(), got.end(), [&](const Json& m) {
        // A notification the server cannot take produces a log message instead of diagnostics, so
        // that also ends the wait.
        if (m.value("method", "") == "window/logMessage") return true;
        // The version matters when the notification names one, so an earlier publish of the same
        // text cannot satisfy a later change. A didSave names no version, so any publish for its
        // URI counts.
        return m.value("method", "") == "textDocument/publishDiagnostics" && m["params"]["uri"] == (*compiled)["uri"] &&
               (!compiled->contains("version") || m["params"].value("version", Json()) == (*compiled)["version"]);
      });
    });
    // Lets answers to initialize and shutdown switch running_ before the next message is sent.
    for (const Json& m : written) follow(message, m);
    return written;
  }
  Json request(const std::string& method, Json params) {
    // Ids start at 1 and rise by one per request. That is why the expected answers in the session
    // test carry ids 1, 2, 6 and 9 by their place in it.
    const std::vector<Json> answers = send({{"jsonrpc", "2.0"}, {"id", ++id_}, {"method", method}, {"params", params}});
    // A request yields its answer and nothing else. An empty reply gives a null Json, so the
    // caller's comparison fails instead of reading past the end.
    EXPECT_EQ(answers.size(), 1u) << method;
    return answers.empty() ? Json() : answers[0];
  }
  std::vector<Json> notify(const std::string& method, Json params) {
    return send({{"jsonrpc", "2.0"}, {"method", method}, {"params", params}});
  }
  // The initialized notification compiles nothing, so the session does not wait on it.
  void initialize() {
    request("initialize", {{"capabilities", Json::object()}});
    notify("initialized", Json::object());
  }
  // Version 1 unless given; the publish for this text must then carry the same version.
  std::vector<Json> open(const std::string& uri, const std::string& text, int version = 1) {
    return notify("textDocument/didOpen",
                  {{"textDocument", {{"uri", uri}, {"languageId", "scenario"}, {"version", version}, {"text", text}}}});
  }
  // One change with no range: the whole new text, which is the only kind of change the server
  // takes.
  std::vector<Json> change(const std::string& uri, const std::string& text, int version) {
    return notify("textDocument/didChange",
                  {{"textDocument", {{"uri", uri}, {"version", version}}}, {"contentChanges", {{{"text", text}}}}});
  }
  // Line and character are zero-based and count UTF-16 units, as the protocol's positions do.
  Json at(const std::string& method, const std::string& uri, size_t line, size_t character) {
    return request(method,
                   {{"textDocument", {{"uri", uri}}}, {"position", {{"line", line}, {"character", character}}}});
  }
  bool ended() const { return ended_; }

private:
  // The text whose diagnostics a notification will have published ("uri",
  // and "version" when it names one): none when nothing is compiled for it.
  std::optional<Json> compiled_text(const Json& message) const {
    // Only these three notifications lead to a compile.
    const std::string method = message.value("method", "");
    const bool compiles =
        method == "textDocument/didOpen" || method == "textDocument/didChange" || method == "textDocument/didSave";
    // Before initialize and after shutdown the server does not compile, so nothing is awaited.
    // Requests are excluded because an id makes the message a request.
    if (!running_ || message.contains("id") || !compiles) return std::nullopt;
    const Json& document = message["params"]["textDocument"];
    Json text = {{"uri", document["uri"]}};
    // didSave sends only the URI, so its publish is matched on the URI alone.
    if (document.contains("version")) text["version"] = document["version"];
    return text;
  }
  // Whether the server now takes notifications, as its answers tell.
  void follow(const Json& message, const Json& answer) {
    // Only a successful result for the same id changes running_. A second initialize is answered
    // with an error and leaves it as it was.
    if (!message.contains("id") || answer.value("id", Json()) != message["id"] || !answer.contains("result")) return;
    if (message["method"] == "initialize") running_ = true;
    if (message["method"] == "shutdown") running_ = false;
  }

  // Members are built in this order and destroyed in reverse. The server goes first, while the
  // ostream and the buffer it writes to still exist.
  Received received_;
  std::ostream out_{&received_};
  tools::lsp::Server server_{out_};
  // Incremented before use, so the first request carries id 1.
  int id_ = 0;
  bool ended_ = false;
  // False until initialize succeeds and again after shutdown; see compiled_text.
  bool running_ = false;
};

// The JSON of `text` with @LINE@ and @SERVICE@ standing for the two URIs.
Json expected(std::string text, const std::string& line_uri, const std::string& service_uri) {
  // Every occurrence of both marks is replaced before parsing. The expected JSON can then be
  // written once, with the temporary folder's URIs filled in.
  for (auto [mark, uri] : {std::pair{std::string("@LINE@"), line_uri}, {std::string("@SERVICE@"), service_uri}})
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at))
      text.replace(at, mark.size(), uri);
  return Json::parse(text);
}

class LspServer : public ::testing::Test {
protected:
  // URIs come from the temporary folder's path, the same path the server searches for a text's
  // partner.
  std::string uri(const std::string& name) const { return tools::lsp::uri_of_path((dir_.path() / name).string()); }

  // Declared before session_, so the session and its server are destroyed before the folder and
  // its files are removed.
  TempFolder dir_;
  LspSession session_;
};

// One signal record with its CRLF. Doubling it puts a second signal on the first one's cell at
// 2500 m.
const std::string kSignal = "segnale,    2500,   2, 4, 0,  0, 0,    2,  4,0,0, 0\r\n";

TEST_F(LspServer, ASessionOnAPairOfTexts) {
  // Route Prova; the service text's train name "R 1" holds a blank.
  const std::string line = uri("Prova_linea.txt");
  const std::string service = uri("Prova_R 1-.txt");
  // On disk, the service text has a speed off the 5 km/h step and a second signal on the first one's cell.
  dir_.write("Prova_linea.txt", fixture("line.txt"));
  const std::string service_text = fixture("service.txt");
  // The disk copy has speed 123 and the doubled signal. Later the editor's own text for the
  // service file replaces it.
  dir_.write("Prova_R 1-.txt", edited(edited(service_text, "1000,   125", "1000,   123"), kSignal, kSignal + kSignal));

  // The first request, so id 1. "change": 1 announces whole-text synchronisation, matching
  // change() below.
  EXPECT_EQ(session_.request("initialize", {{"processId", nullptr}, {"capabilities", Json::object()}}),
            Json::parse(R"j({
    "jsonrpc": "2.0", "id": 1, "result": {
      "capabilities": {
        "positionEncoding": "utf-16",
        "textDocumentSync": {"openClose": true, "change": 1, "save": {"includeText": false}},
        "hoverProvider": true, "completionProvider": {"resolveProvider": false},
        "documentSymbolProvider": true, "definitionProvider": true},
      "serverInfo": {"name": "scenario-tool", "version": ")j" SCENARIO_VERSION R"j("}}})j"));
  // initialized is a notification and compiles nothing, so nothing is written for it.
  EXPECT_TRUE(session_.notify("initialized", Json::object()).empty());

  // The line text opened: it is compiled with the service text on disk, and both are told.
  const std::vector<Json> opened = session_.open(line, fixture("line.txt"));
  // Opening the line text compiles the pair: its own publish comes first with version 1, then the
  // service text read from disk without a version.
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0], expected(R"j({"jsonrpc": "2.0", "method": "textDocument/publishDiagnostics",
    "params": {"uri": "@LINE@", "version": 1, "diagnostics": []}})j",
                                line, service));
  EXPECT_EQ(opened[1], expected(R"j({"jsonrpc": "2.0", "method": "textDocument/publishDiagnostics",
    "params": {"uri": "@SERVICE@", "diagnostics": [
      {"range": {"start": {"line": 17, "character": 12}, "end": {"line": 17, "character": 16}},
       "severity": 1, "code": 16, "source": "scenario-tool", "message": "signal on an occupied cell (at 2500 m)",
       "relatedInformation": [{"message": "the segnale at 2500 m stands on cell 51", "location": {"uri": "@SERVICE@",
         "range": {"start": {"line": 16, "character": 0}, "end": {"line": 16, "character": 51}}}}]},
      {"range": {"start": {"line": 10, "character": 21}, "end": {"line": 10, "character": 24}},
       "severity": 2, "code": "speed-step", "source": "scenario-tool",
       "message": "timetable speed 123 km/h is kept in 5 km/h steps: it becomes 125 km/h"},
      {"range": {"start": {"line": 12, "character": 16}, "end": {"line": 12, "character": 17}},
       "severity": 2, "code": "station-in-tunnel", "source": "scenario-tool",
       "message": "station area -700 m to 700 m crosses a portal of the tunnel from 0 m to 800 m"},
      {"range": {"start": {"line": 17, "character": 12}, "end": {"line": 17, "character": 16}},
       "severity": 2, "code": "signal-spacing", "source": "scenario-tool",
       "message": "signal 0 m after the one at 2500 m: braking from 120 km/h at 120 % braked mass takes 926 m"}]}})j",
                                line, service));

  // The service text opened: the editor's text counts, not the file's.
  const std::string tunnel_station = R"j(
      {"range": {"start": {"line": 12, "character": 16}, "end": {"line": 12, "character": 17}},
       "severity": 2, "code": "station-in-tunnel", "source": "scenario-tool",
       "message": "station area -700 m to 700 m crosses a portal of the tunnel from 0 m to 800 m"})j";
  // The service text opened with the unedited fixture: only the tunnel finding remains, so the
  // disk copy no longer counts. The line text is published again, unchanged.
  const std::vector<Json> reopened = session_.open(service, service_text);
  ASSERT_EQ(reopened.size(), 2u);
  EXPECT_EQ(reopened[0], expected(R"j({"jsonrpc": "2.0", "method": "textDocument/publishDiagnostics",
    "params": {"uri": "@SERVICE@", "version": 1, "diagnostics": [)j" +
                                      tunnel_station + "]}}",
                                  line, service));
  // Identical to the first publish, including version 1, because the line text has not changed.
  EXPECT_EQ(reopened[1], opened[0]);

  // A change: the new text's findings, at the new version.
  const std::vector<Json> changed = session_.change(service, edited(service_text, "1000,   125", "1000,   123"), 2);
  ASSERT_EQ(changed.size(), 2u);
  EXPECT_EQ(changed[0], expected(R"j({"jsonrpc": "2.0", "method": "textDocument/publishDiagnostics",
    "params": {"uri": "@SERVICE@", "version": 2, "diagnostics": [
      {"range": {"start": {"line": 10, "character": 21}, "end": {"line": 10, "character": 24}},
       "severity": 2, "code": "speed-step", "source": "scenario-tool",
       "message": "timetable speed 123 km/h is kept in 5 km/h steps: it becomes 125 km/h"},)j" +
                                     tunnel_station + "]}}",
                                 line, service));
  // Each compile of the pair publishes the line text again, even when nothing of it changed.
  EXPECT_EQ(changed[1], opened[0]);

  // Hover on the changed speed: what the compiler keeps of it.
  EXPECT_EQ(session_.at("textDocument/hover", service, 10, 22), Json::parse(R"j({"jsonrpc": "2.0", "id": 2, "result": {
    "range": {"start": {"line": 10, "character": 21}, "end": {"line": 10, "character": 24}},
    "contents": {"kind": "markdown", "value":
      "**velocita**: velocita (km/h); accepted: -2 to 1277; read as a 32-bit number\n\nvelocita 123 is stored as 25: one byte in 5 km/h steps (125 km/h)\n\nThe timetable speed up to the next speed record (the last one to the end of the route). Kept in each cell as nearest(speed / 5), one byte: a speed off a multiple of 5 km/h becomes the nearest step, halves to the even step."}}})j"));

  // Completion on an empty line: the service text's records, then its sections.
  const Json completion = session_.at("textDocument/completion", service, 14, 0)["result"];
  // 17 entries: the records first, then the sections, the last of which is [stazioni].
  ASSERT_EQ(completion.size(), 17u);
  // Kind 14 is the protocol's Keyword; insertTextFormat 2 marks insertText as a snippet with
  // numbered placeholders.
  EXPECT_EQ(completion[3], Json::parse(R"j({"label": "aderenza", "kind": 14, "detail": "[aderenze] posizione, aderenza",
    "documentation": "A change of adhesion. Write the records with rising positions, the first at 0.",
    "insertTextFormat": 2, "insertText": "aderenza, ${1:posizione}, ${2:aderenza}"})j"));
  EXPECT_EQ(completion[16], Json::parse(R"j({"label": "[stazioni]", "kind": 9, "detail": "section"})j"));
  // Past the keyword, nothing.
  EXPECT_EQ(session_.at("textDocument/completion", service, 10, 12)["result"], Json::array());

  // The outline: each section with its records.
  const Json outline =
      session_.request("textDocument/documentSymbol", {{"textDocument", {{"uri", service}}}})["result"];
  std::vector<std::string> sections;
  // Each top-level symbol is a section, in the text's order.
  for (const Json& s : outline) sections.push_back(s["name"]);
  EXPECT_EQ(sections, (std::vector<std::string>{"[generale]", "[aderenze]", "[vel_limite]", "[stazioni]",
                                                "[rallentamenti]", "[segnali]", "[codici]", "[fine]"}));
  // Kind 23 is the protocol's Struct, used here for a station. The selection covers only the
  // keyword (characters 0 to 8), the range the whole record.
  EXPECT_EQ(outline[3]["children"][1], Json::parse(R"j({"name": "stazione 4300 m Beta", "kind": 23, "children": [],
    "range": {"start": {"line": 13, "character": 0}, "end": {"line": 13, "character": 76}},
    "selectionRange": {"start": {"line": 13, "character": 0}, "end": {"line": 13, "character": 8}}})j"));
  // A section is kind 3 (Namespace) and a signal kind 24 (Event). The section's range ends at
  // character 51 of its last record, before that line's CRLF.
  EXPECT_EQ(outline[5], Json::parse(R"j({"name": "[segnali]", "kind": 3,
    "range": {"start": {"line": 15, "character": 0}, "end": {"line": 16, "character": 51}},
    "selectionRange": {"start": {"line": 15, "character": 0}, "end": {"line": 15, "character": 9}},
    "children": [{"name": "segnale 2500 m", "kind": 24, "children": [],
      "range": {"start": {"line": 16, "character": 0}, "end": {"line": 16, "character": 51}},
      "selectionRange": {"start": {"line": 16, "character": 0}, "end": {"line": 16, "character": 7}}}]})j"));

  // From the tunnel of the line text (0 m to 800 m) to the service text's records there.
  EXPECT_EQ(session_.at("textDocument/definition", line, 16, 3), expected(R"j({"jsonrpc": "2.0", "id": 6, "result": [
    {"uri": "@SERVICE@", "range": {"start": {"line": 6, "character": 0}, "end": {"line": 6, "character": 24}}},
    {"uri": "@SERVICE@", "range": {"start": {"line": 9, "character": 0}, "end": {"line": 9, "character": 24}}},
    {"uri": "@SERVICE@", "range": {"start": {"line": 12, "character": 0}, "end": {"line": 12, "character": 76}}},
    {"uri": "@SERVICE@", "range": {"start": {"line": 18, "character": 0}, "end": {"line": 18, "character": 28}}}]})j",
                                                                          line, service));
  // And back: from the station at 0 m to the first gradient and the tunnel, from the one at 4300 m to nothing.
  const Json back = session_.at("textDocument/definition", service, 12, 3);
  std::vector<int> lines;
  for (const Json& l : back["result"]) lines.push_back(l["range"]["start"]["line"]);
  EXPECT_EQ(lines, (std::vector<int>{13, 16}));
  // Request id 8: the station at 4300 m matches nothing in the line text, so the answer is an
  // empty array, not null.
  EXPECT_EQ(session_.at("textDocument/definition", service, 13, 3)["result"], Json::array());

  // Id 9. After shutdown every request other than exit is refused with -32600, as the hover that
  // follows shows.
  EXPECT_EQ(session_.request("shutdown", nullptr), Json::parse(R"j({"jsonrpc": "2.0", "id": 9, "result": null})j"));
  EXPECT_EQ(session_.at("textDocument/hover", service, 10, 22)["error"]["code"], -32600);
  // exit is answered with nothing; take returning false sets ended().
  EXPECT_TRUE(session_.notify("exit", nullptr).empty());
  EXPECT_TRUE(session_.ended());
}

// Before initialize a request gets -32002, and a didOpen is dropped without a publish. Since
// running_ is still false, the session does not wait for one.
TEST_F(LspServer, AnswersWhatItCannotDoWithTheProtocolsErrors) {
  const std::string service = uri("Prova_R1-.txt");
  EXPECT_EQ(session_.at("textDocument/hover", service, 0, 0)["error"],
            Json::parse(R"({"code": -32002, "message": "the server is not initialised yet"})"));
  EXPECT_TRUE(session_.open(service, fixture("service.txt")).empty());  // not taken before initialize
  session_.initialize();
  // Opened again after initialize, so the requests below find the service text open.
  session_.open(service, fixture("service.txt"));

  struct Case {
    const char* what;
    std::string method;
    Json params;
    int code;
    std::string message;
  };
  const Json at_line_99 = {{"textDocument", {{"uri", service}}}, {"position", {{"line", 99}, {"character", 0}}}};
  // Codes follow JSON-RPC: -32600 for a request out of place, -32601 for an unknown method, -32602
  // for bad params (including a text that is not open).
  const std::vector<Case> cases = {
      {"a second initialize", "initialize", Json::object(), -32600, "the server is already initialised"},
      {"an unknown method", "textDocument/rename", Json::object(), -32601,
       "the server has no method 'textDocument/rename'"},
      {"no text", "textDocument/hover", Json::object(), -32602, "params has no 'textDocument'"},
      {"no position", "textDocument/hover", {{"textDocument", {{"uri", service}}}}, -32602, "params has no 'position'"},
      {"a negative character",
       "textDocument/hover",
       {{"textDocument", {{"uri", service}}}, {"position", {{"line", 0}, {"character", -1}}}},
       -32602,
       "position.character is not a number from 0"},
      {"a line past the end", "textDocument/hover", at_line_99, -32602, "line 99 is past the end of the text"},
      {"a line past the end, for completion", "textDocument/completion", at_line_99, -32602,
       "line 99 is past the end of the text"},
      {"a text that is not open",
       "textDocument/documentSymbol",
       {{"textDocument", {{"uri", uri("x-.txt")}}}},
       -32602,
       "the text " + uri("x-.txt") + " is not open"},
  };
  // Each case is a separate request, so ids keep rising, and each must come back with exactly this
  // code and message.
  for (const Case& c : cases) {
    Json answer = session_.request(c.method, c.params);
    EXPECT_EQ(answer["error"], (Json{{"code", c.code}, {"message", c.message}})) << c.what;
  }
  // A character past the end of its line is the line's end: a blank there has no value to tell of.
  EXPECT_EQ(session_.at("textDocument/hover", service, 1, 500)["result"], nullptr);
  // A notification it cannot take is logged, never answered.
  EXPECT_EQ(
      session_.notify("textDocument/didChange", {{"textDocument", {{"uri", service}, {"version", 2}}},
                                                 {"contentChanges", {{{"range", Json::object()}, {"text", ""}}}}}),
      std::vector<Json>{Json::parse(R"j({"jsonrpc": "2.0", "method": "window/logMessage", "params": {"type": 1,
              "message": "textDocument/didChange: a change of part of a text; the server takes whole texts (full synchronisation)"}})j")});
}

// Each text is opened with no partner on disk, so each open publishes only for itself.
TEST_F(LspServer, ATextWithoutItsPartnerIsToldWhichFileItLacks) {
  session_.initialize();
  struct Case {
    const char* name;
    std::string text;
    std::string message;
  };
  // The line text alone is still compiled: its speed board off the 5 km/h step is found.
  const std::string line_text = edited(fixture("line.txt"), "110,  115,  120,  0", "110,  113,  120,  0");
  // The three ways a name can fail to pair: a line text missing its service text, a service text
  // missing its line text, and a name that fits neither pattern.
  const std::vector<Case> cases = {
      {"Sola_linea.txt", line_text,
       "no service text beside this line text: expected Sola_<train>-.txt; the line text is compiled alone"},
      {"Altra_R1-.txt", fixture("service.txt"),
       "no line text beside this service text: expected Altra_linea.txt; the text is not compiled"},
      {"notes.txt", "hello\r\n",
       "not compiled: a line text is named <route>_linea.txt and its service text <route>_<train>-.txt, in one "
       "folder"},
  };
  for (const Case& c : cases) {
    const std::vector<Json> published = session_.open(uri(c.name), c.text);
    ASSERT_EQ(published.size(), 1u) << c.name;
    const Json& d = published[0]["params"]["diagnostics"];
    ASSERT_GE(d.size(), 1u) << c.name;
    EXPECT_EQ(d[0],
              (Json{{"range", {{"start", {{"line", 0}, {"character", 0}}}, {"end", {{"line", 0}, {"character", 0}}}}},
                    {"severity", 3},
                    {"source", "scenario-tool"},
                    {"message", c.message}}))
        << c.name;
    // Only the line text is compiled alone, so only it has a finding beyond the notice.
    EXPECT_EQ(d.size(), std::string(c.name) == "Sola_linea.txt" ? 2u : 1u) << c.name;
  }
  const Json alone =
      session_.request("textDocument/documentSymbol", {{"textDocument", {{"uri", uri("Sola_linea.txt")}}}});
  // The lone line text was still compiled, so its outline is there.
  EXPECT_EQ(alone["result"].size(), 7u);  // the line text's sections, [generale] to [fine]
}

// Both A_linea.txt and A_B_linea.txt are on disk. The service text must pair with the longer route
// name, A_B.
TEST_F(LspServer, PairsARouteWhoseNameHoldsAnUnderscoreByTheLongestLineText) {
  dir_.write("A_linea.txt", fixture("line.txt"));
  dir_.write("A_B_linea.txt", fixture("line.txt"));
  session_.initialize();
  // "A_B_C-.txt" is train C of route A_B, not train B_C of route A.
  const std::vector<Json> published = session_.open(uri("A_B_C-.txt"), fixture("service.txt"));
  ASSERT_EQ(published.size(), 2u);
  // published[1] is the partner's publish, so its URI tells which line text was chosen.
  EXPECT_EQ(published[1]["params"]["uri"], uri("A_B_linea.txt"));
}

// A line text open alone, with two service texts of its route on disk and a
// file of another kind: it is compiled with the first service text by name,
// whose own finding is published with it.
TEST_F(LspServer, ALineTextOpenAlonePairsWithTheFirstServiceTextOnDisk) {
  // Prova_A- carries speed 123, so its speed-step finding shows which service text was taken.
  const std::string service_text = fixture("service.txt");
  dir_.write("Prova_A-.txt", edited(service_text, "1000,   125", "1000,   123"));
  dir_.write("Prova_B-.txt", service_text);
  // Lacks the trailing "-" of a service text name, so it is not a candidate partner.
  dir_.write("Prova_notes.txt", "hello\r\n");
  session_.initialize();
  const std::vector<Json> published = session_.open(uri("Prova_linea.txt"), fixture("line.txt"));
  ASSERT_EQ(published.size(), 2u);
  EXPECT_EQ(published[0]["params"]["uri"], uri("Prova_linea.txt"));
  EXPECT_EQ(published[0]["params"]["diagnostics"], Json::array());
  // Prova_A- sorts before Prova_B-, so it is the one compiled with the line text.
  EXPECT_EQ(published[1]["params"]["uri"], uri("Prova_A-.txt"));
  std::vector<std::string> codes;
  for (const Json& d : published[1]["params"]["diagnostics"]) codes.push_back(d["code"]);
  EXPECT_EQ(codes, (std::vector<std::string>{"speed-step", "station-in-tunnel"}));  // the second in both texts
}

// The drive's findings come with lint's: a slow-down whose warning board is
// too close to brake by, in the text being edited, and the built-in texts' own
// reduction in its partner on disk.
TEST_F(LspServer, TheDrivesFindingsArePublishedAsDiagnostics) {
  // The built-in line text goes on disk, and the built-in service text is opened with a slow-down
  // added.
  dir_.write("Prova_linea.txt", built_in_line_text());
  session_.initialize();
  const std::vector<Json> published =
      session_.open(uri("Prova_R1-.txt"), edited(built_in_service_text(), "[rallentamenti]\r\n",
                                                 "[rallentamenti]\r\nrallentamento, 48000, 30, 500, 1, 0, 0\r\n"));
  ASSERT_EQ(published.size(), 2u);
  EXPECT_EQ(published[0]["params"]["diagnostics"], Json::parse(R"j([
      {"range": {"start": {"line": 32, "character": 15}, "end": {"line": 32, "character": 20}},
       "severity": 2, "code": "warning-board-too-close", "source": "scenario-tool",
       "message": "warning board at 46800 m gives 1200 m to brake from 160 km/h to the slow-down's 30 km/h; the train needs 1312 m"}])j"));
  // published[1] is the line text on disk: its reduction at 57400 m comes into sight at 56800 m,
  // 600 m short of the 911 m braking needs.
  EXPECT_EQ(published[1]["params"]["diagnostics"], Json::parse(R"j([
      {"range": {"start": {"line": 57, "character": 18}, "end": {"line": 57, "character": 23}},
       "severity": 2, "code": "reduction-unreachable", "source": "scenario-tool",
       "message": "speed reduction to 105 km/h at 57400 m comes into sight 600 m before it, where the train runs at 160 km/h; braking to it takes 911 m"}])j"));
}

// Columns are counted in UTF-16 units, not in bytes or Windows-1252 characters.
TEST_F(LspServer, ColumnsCountUtf16UnitsWhateverTheTextHolds) {
  dir_.write("Prova_linea.txt", fixture("line.txt"));
  session_.initialize();
  const std::string service = uri("Prova_R1-.txt");
  // "città" is six bytes of UTF-8 and five characters; the finding stands after it on its line.
  const std::vector<Json> published = session_.open(
      service, edited(fixture("service.txt"), "velocita,    1000,   125", "- città -, velocita, 1000, 123"));
  EXPECT_EQ(published[0]["params"]["diagnostics"][0]["range"],
            Json::parse(R"({"start": {"line": 10, "character": 27}, "end": {"line": 10, "character": 30}})"));
  // Character 28 falls inside the value, and the hover range starts where the diagnostic does, at
  // 27.
  EXPECT_EQ(session_.at("textDocument/hover", service, 10, 28)["result"]["range"]["start"]["character"], 27);

  // A character Windows-1252 lacks: the text is refused at it (after "€", one unit), and only there.
  const std::vector<Json> refused = session_.change(service, "[generale]\r\nsabbia, €\xF0\x9F\x98\x80\r\n", 2);
  // A refused text publishes only this one error, with no code, and an empty range at the
  // offending character.
  EXPECT_EQ(refused[0]["params"]["diagnostics"], Json::parse(R"([{"range": {"start": {"line": 1, "character": 9},
    "end": {"line": 1, "character": 9}}, "severity": 1, "source": "scenario-tool",
    "message": "a character outside Windows-1252, which these texts are read in: the text is not compiled"}])"));
  // -32803 is the protocol's RequestFailed. Requests on a text that was refused get the same
  // message.
  EXPECT_EQ(
      session_.at("textDocument/hover", service, 1, 0)["error"],
      Json::parse(
          R"({"code": -32803, "message": "a character outside Windows-1252, which these texts are read in: the text is not compiled"})"));
}

// One byte over 64 MiB: 64 << 20 is 67108864, so the text holds 67108865 blanks.
TEST_F(LspServer, ATextAboveTheLimitIsRefusedNotCompiled) {
  session_.initialize();
  const std::string service = uri("Prova_R1-.txt");
  // A text this size is sent through didOpen like any other, so the session waits for its publish.
  const std::vector<Json> published = session_.open(service, std::string((size_t(64) << 20) + 1, ' '));
  EXPECT_EQ(published[0]["params"]["diagnostics"][0]["message"],
            "the text holds 67108865 characters, more than the 64 MiB a description text may hold: it is not compiled");
  // An outline of a refused text fails like the hover above, with -32803.
  EXPECT_EQ(session_.request("textDocument/documentSymbol", {{"textDocument", {{"uri", service}}}})["error"]["code"],
            -32803);
}

// The memory this process holds in RAM, in bytes.
size_t resident_bytes() {
  // Reads the VmRSS line of Linux's /proc/self/status, given in kB. Gives 0 when the file or the
  // line is missing, which the test below refuses.
  std::ifstream status("/proc/self/status");
  std::string key;
  size_t kb = 0;
  while (status >> key)
    if (key == "VmRSS:" && status >> kb) return kb * 1024;
  return 0;
}

// The server compiles on every change for as long as the editor is open, so
// each compile gives back what it took: the built-in route's track plan alone
// is 1.6 MB a compile. Under AddressSanitizer, which holds freed memory back
// for a while, LeakSanitizer is asked instead of the resident size.
TEST_F(LspServer, EveryChangeGivesItsMemoryBack) {
  // The built-in route's line text on disk, beside a service text whose train name holds a blank.
  dir_.write("Valmora_linea.txt", built_in_line_text());
  session_.initialize();
  const std::string service = uri("Valmora_ICN 853-.txt");
  const std::string text = built_in_service_text();
  const std::string finding = edited(text, "velocita,    1000,   125", "velocita,    1000,   123");
  // The edit must take, or the alternating changes below would all be the same text.
  ASSERT_NE(finding, text);
  // The unedited built-in texts have no findings in the service text.
  const std::vector<Json> first = session_.open(service, text);
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0]["params"]["diagnostics"], Json::array());
  int version = 1;
  const auto change = [&] {
    // Odd versions send the edited text: the change from version 1 carries the 123 km/h speed as
    // version 2, so even versions expect one finding and odd ones none.
    const std::vector<Json> published = session_.change(service, version % 2 ? finding : text, version + 1);
    ++version;
    ASSERT_FALSE(published.empty());
    EXPECT_EQ(published[0]["params"]["diagnostics"].size(), version % 2 ? 0u : 1u) << version;
  };
  // Six changes first, so memory the first compiles take once is not counted against the thirty
  // that are measured.
  for (int i = 0; i < 6; ++i) change();
  const size_t before = resident_bytes();
  for (int i = 0; i < 30; ++i) change();
#ifdef SCENARIO_LEAK_SANITIZER
  (void)before;
  // A recoverable check reports leaked blocks without ending the process; 0 means none were found.
  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "LeakSanitizer found blocks no one holds (see its report)";
#else
  const size_t after = resident_bytes();
  ASSERT_GT(before, 0u);
  // 16 MiB over 30 compiles is a tenth of what keeping each 1.6 MB track plan would add: 30 × 1.6
  // MB = 48 MB.
  EXPECT_LT(after, before + (size_t(16) << 20)) << "30 compiles kept " << (after - before) / 1024 << " KB";
#endif
}

// The partner file is opened without waiting: a pipe put at its name is
// refused, and the server goes on answering.
TEST_F(LspServer, APartnerSwappedForAPipeLeavesHoversAnswered) {
  // The line text starts as a regular file, so the first open pairs normally.
  dir_.write("Prova_linea.txt", fixture("line.txt"));
  session_.initialize();
  const std::string service = uri("Prova_R1-.txt");
  session_.open(service, fixture("service.txt"));
  // didSave compiles again and reads the partner from disk. All publish params are joined into one
  // string so a message in any of them can be searched.
  const auto saved = [&] {
    const std::vector<Json> published = session_.notify("textDocument/didSave", {{"textDocument", {{"uri", service}}}});
    std::string all;
    for (const Json& p : published) all += p["params"].dump();
    return all;
  };
  const std::string line = (dir_.path() / "Prova_linea.txt").string();
  // Three rounds, so the server must recover each time and not only once.
  for (int round = 0; round < 3; ++round) {
    std::filesystem::remove(line);
    // A FIFO in the line text's place; the server must refuse it as not a regular file.
    ASSERT_EQ(::mkfifo(line.c_str(), 0600), 0);
    const std::string refused = saved();
    EXPECT_NE(refused.find("cannot read '" + line + "': it is not a regular file"), std::string::npos) << refused;
    const Json hover = session_.at("textDocument/hover", service, 10, 2);
    // Either kind of answer will do: what matters is that the server answers at all after the
    // refusal.
    EXPECT_TRUE(hover.contains("result") || hover.contains("error")) << round;
    std::filesystem::remove(line);
    dir_.write("Prova_linea.txt", fixture("line.txt"));
    // With a regular file back, the next save compiles the pair again without the refusal.
    EXPECT_EQ(saved().find("cannot read"), std::string::npos) << round;
    // A hover on the service text has a result again, so the compiled pair is usable once more.
    EXPECT_FALSE(session_.at("textDocument/hover", service, 10, 2)["result"].is_null()) << round;
  }
}

// run_lsp reads frames until exit, answering a bad header and bad JSON with -32700. Initialize and
// shutdown get results; exit after shutdown ends with status 0 and writes nothing.
TEST(LspStream, AnswersBrokenFramesAndEndsWithTheExitStatus) {
  auto body = [](const std::string& json) { return framed(json); };
  std::istringstream in("Content-Length: x\r\n\r\n" + body("{nope") +
                        body(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{}})") +
                        body(R"({"jsonrpc":"2.0","id":2,"method":"shutdown"})") +
                        body(R"({"jsonrpc":"2.0","method":"exit"})"));
  std::ostringstream out;
  EXPECT_EQ(tools::lsp::run_lsp(in, out), 0);
  std::vector<Json> answers;
  for (const Frame& f : frames_of(out.str())) answers.push_back(Json::parse(f.body));
  // Four answers: two errors, initialize and shutdown; exit itself adds none.
  ASSERT_EQ(answers.size(), 4u);
  // The bad header's own problem text is sent to the client, with the parse error code.
  EXPECT_EQ(answers[0]["error"],
            Json::parse(R"({"code": -32700, "message": "the Content-Length header is not one decimal number"})"));
  EXPECT_EQ(answers[1]["error"], Json::parse(R"({"code": -32700, "message": "the message is not JSON"})"));
  EXPECT_EQ(answers[2]["id"], 1);
  EXPECT_EQ(answers[3], Json::parse(R"({"jsonrpc": "2.0", "id": 2, "result": null})"));

  // The end of the stream, or an exit without shutdown: status 1.
  std::istringstream cut(body(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{}})"));
  // A stream that ends without exit gives status 1, and so does an exit without a prior shutdown.
  // out is reused here, and its contents are no longer checked.
  EXPECT_EQ(tools::lsp::run_lsp(cut, out), 1);
  std::istringstream early(body(R"({"jsonrpc":"2.0","method":"exit"})"));
  EXPECT_EQ(tools::lsp::run_lsp(early, out), 1);
}

}  // namespace
}  // namespace scenario::test
