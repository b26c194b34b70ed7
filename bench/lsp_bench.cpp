// The language server as an editor meets it, in process:
//   did_change_to_diagnostics/*  from a didChange of the line text to the
//                                diagnostics of both texts published
//   hover_during_compile/*       a hover answered while the compile of a
//                                newer text runs (from the last finished one)
// on the built-in texts and on the generated 1000 km route (route_gen.h).
// The server's output goes to a sink that notes when a compile's diagnostics
// have been published, as the editor would see them.

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <streambuf>
#include <string>

#include "bench/route_gen.h"
#include "io/text_writer.h"
#include "model/cp1252.h"
#include "sources/dati_linea.h"
#include "sources/dati_treno.h"
#include "lsp/server.h"

namespace scenario::bench {
namespace {

using tools::lsp::Incoming;
using tools::lsp::Json;
using tools::lsp::Server;

// Counts the writes that publish diagnostics: the server writes those of
// one compile together and flushes once.
class Sink : public std::streambuf {
public:
  // Waits until `count` compiles have published their diagnostics.
  void wait_published(uint64_t count) {
    std::unique_lock lock(mutex_);
    published_.wait(lock, [&] { return count_ >= count; });
  }
  uint64_t published() {
    std::lock_guard lock(mutex_);
    return count_;
  }

protected:
  int overflow(int c) override {
    if (c != traits_type::eof()) pending_ += char(c);
    return c;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    pending_.append(s, size_t(n));
    return n;
  }
  int sync() override {
    const bool publishes = pending_.find("textDocument/publishDiagnostics") != std::string::npos;
    pending_.clear();
    if (publishes) {
      std::lock_guard lock(mutex_);
      ++count_;
      published_.notify_all();
    }
    return 0;
  }

private:
  std::string pending_;  // written under the server's own lock
  std::mutex mutex_;
  std::condition_variable published_;
  uint64_t count_ = 0;
};

struct Texts {
  std::string line;  // UTF-8, as an editor holds them
  std::string service;
};

Texts texts(int km) {
  if (km == 0) return {componi_testo_utf8(righe_linea()), componi_testo_utf8(righe_treno())};
  TestiPercorso t = genera_percorso(km);
  return {cp1252_a_utf8(t.linea), cp1252_a_utf8(t.servizio)};
}

const char* kLine = "file:///bench/Bench_linea.txt";
const char* kService = "file:///bench/Bench_R1-.txt";

Incoming message(const std::string& method, Json params, int id = 0) {
  Incoming m;
  m.kind = id ? Incoming::kRequest : Incoming::kNotification;
  m.method = method;
  m.params = std::move(params);
  if (id) m.id = id;
  return m;
}

Json opened(const char* uri, const std::string& text) {
  return {{"textDocument", {{"uri", uri}, {"languageId", "scenario"}, {"version", 1}, {"text", text}}}};
}

// A server with both texts open and compiled; what it sends goes nowhere.
struct OpenPair {
  explicit OpenPair(const Texts& t) {
    server.take(message("initialize", {{"capabilities", Json::object()}}, 1));
    server.take(message("initialized", Json::object()));
    server.take(message("textDocument/didOpen", opened(kLine, t.line)));
    server.take(message("textDocument/didOpen", opened(kService, t.service)));
    sink.wait_published(2);
  }
  // Takes a change of a text and waits for its diagnostics.
  void compile(const Incoming& change) {
    const uint64_t before = sink.published();
    server.take(change);
    sink.wait_published(before + 1);
  }
  Sink sink;
  std::ostream out{&sink};
  Server server{out};
};

// The line text with one more comment line at its end, alternately, so that
// every change is a change.
Json changed(const Texts& t, int version) {
  const std::string text = version % 2 ? t.line + "- nota -\r\n" : t.line;
  return {{"textDocument", {{"uri", kLine}, {"version", version}}}, {"contentChanges", {{{"text", text}}}}};
}

void did_change_to_diagnostics(benchmark::State& state) {
  const Texts t = texts(int(state.range(0)));
  OpenPair pair(t);
  int version = 2;
  for (auto _ : state) pair.compile(message("textDocument/didChange", changed(t, version++)));
}

void hover_during_compile(benchmark::State& state) {
  const Texts t = texts(int(state.range(0)));
  OpenPair pair(t);
  Server& server = pair.server;
  const Json hover = {{"textDocument", {{"uri", kService}}}, {"position", {{"line", 10}, {"character", 14}}}};
  int version = 2;
  for (auto _ : state) {
    state.PauseTiming();
    const uint64_t before = pair.sink.published();
    server.take(message("textDocument/didChange", changed(t, version++)));
    state.ResumeTiming();
    server.take(message("textDocument/hover", hover, version));
    state.PauseTiming();
    pair.sink.wait_published(before + 1);
    state.ResumeTiming();
  }
}

BENCHMARK(did_change_to_diagnostics)->ArgName("km")->Arg(0)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();
// The compile each iteration waits for is untimed but real: a fixed count keeps the run short.
BENCHMARK(hover_during_compile)
    ->Iterations(300)
    ->ArgName("km")
    ->Arg(0)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

}  // namespace
}  // namespace scenario::bench

BENCHMARK_MAIN();
