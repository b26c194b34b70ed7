// The drive of a compiled scenario (drive/drive.h): route, train, the fastest,
// the look-ahead-free and the timetabled runs, the checks and the samples.
//   drive/builtin       the built-in scenario
//   drive/generated_1000km  the generated 1,000 km route (bench/route_gen.h)
// Only the drive is timed; the compile it starts from is done once, before.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/route_gen.h"
#include "compiler/compile.h"
#include "drive/drive.h"
#include "io/file_names.h"
#include "io/memory_folder.h"
#include "io/text_writer.h"
#include "sources/built_in_names.h"
#include "sources/dati_linea.h"
#include "sources/dati_treno.h"

namespace scenario::bench {
namespace {

RunState compiled(const std::string& line, const std::string& service) {
  RunState s;
  s.percorso_nome = kPercorsoNome;
  s.treno_nome = kTrenoNome;
  MemoryFolder folder;
  folder.files()[nome_testo_linea(kPercorsoNome)] = line;
  folder.files()[nome_testo_servizio(kPercorsoNome, kTrenoNome)] = service;
  compila_percorso(s, folder, 0);
  return s;
}

void drive_of(benchmark::State& state, const RunState& s) {
  if (!s.errori.vuoto()) return state.SkipWithError("the route did not compile cleanly");
  size_t samples = 0, findings = 0;
  for (auto _ : state) {
    drive::DriveReport r = drive::drive_scenario(s, drive::TrainProfile{});
    samples = r.samples.size();
    findings = r.findings.size();
    benchmark::DoNotOptimize(r);
  }
  state.counters["samples"] = double(samples);
  state.counters["findings"] = double(findings);
}

void built_in(benchmark::State& state) {
  static const RunState s = compiled(componi_testo(righe_linea()), componi_testo(righe_treno()));
  drive_of(state, s);
}

void generated_1000km(benchmark::State& state) {
  static const RunState s = [] {
    TestiPercorso t = genera_percorso(1000);
    return compiled(t.linea, t.servizio);
  }();
  drive_of(state, s);
}

BENCHMARK(built_in)->Name("drive/builtin")->Unit(benchmark::kMillisecond);
BENCHMARK(generated_1000km)->Name("drive/generated_1000km")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace scenario::bench

BENCHMARK_MAIN();
