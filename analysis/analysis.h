#pragma once
// The analysis: two description texts held in memory, compiled by the
// program's own compiler on an in-memory folder, and everything the author
// tools want to know of the result, as one value.
//
//   Analysis a = analyse({.line = {"line.txt", bytes}, .service = {"service.txt", bytes}});
//   for (const LocatedError& e : a.errors) ... a.text(e.text).bytes->substr(e.span->begin, ...)
//
// It writes nothing and keeps no state between calls, so it can run on any
// thread and be thrown away when a newer text comes. Positions are byte
// offsets into the texts as given; analysis/source_map.h turns them into
// lines and columns.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "compiler/compile.h"
#include "io/file_names.h"
#include "model/run_state.h"
#include "sources/built_in_names.h"

namespace scenario::tools {

struct SourceText {
  std::string name;                  // how messages name it: the author's path, an editor's URI
  std::optional<std::string> bytes;  // Windows-1252, as the compiler reads them; none: the text is missing
};

struct AnalysisRequest {
  SourceText line;
  SourceText service;
  std::string route = kPercorsoNome;  // Windows-1252, as the compiler holds the names
  std::string train = kTrenoNome;
  bool plan = true;           // false: compile without the track plan, which is most of a compile's time
  bool binaries = false;      // also produce the bytes of the binary files
  bool trace = false;         // keep what the parsers read (RunState::letti), for checks on values as written
  size_t max_following = 20;  // errors after the first, at most; 0 stops at the first as the compiler does
};

// The most memory the trace of a text takes, per byte of the text. A text
// whose records are denser than that (a run of blank lines, say) is traced
// up to the bound; the last record kept is tagged kTracciaInterrotta.
inline constexpr size_t kTraceBytesPerTextByte = 6;
// The most the traces of one analysis take together, per byte of the texts:
// the first compile's, and then that of each compile that reads on past an
// error (one at a time), which is traced within what the first left.
inline constexpr size_t kTraceBudgetPerTextByte = 8;

// Bytes [begin, end) of one text.
struct ByteSpan {
  size_t begin = 0;
  size_t end = 0;
};

// A record a diagnostic concerns besides its own: the occupant of a cell, the
// slow-down another overlaps.
struct Concerned {
  TestoDescrizione text;
  ByteSpan span;
  std::string message;
  std::string record;  // "the segnale at 2500 m": the message's subject
};

struct LocatedError {
  ErroreRegistrato record;                           // number, position, cell, detail, as the compiler recorded it
  TestoDescrizione text = TestoDescrizione::kLinea;  // the text it belongs to
  // The field it is best shown at; none when it concerns the text as a
  // whole, or the text is missing.
  std::optional<ByteSpan> span;
  // Found after the first error, by the analysis reading on past it; the
  // compiler itself stops at the first, and neither its error record nor its
  // files know of this one.
  bool following = false;
  // With a traced analysis, from the compile that found it: the records it
  // concerns besides its own (analysis/record_places.h), and the words a
  // diagnostic adds of them: "; the cell holds the segnale at 2500 m
  // (service.txt:18)".
  std::vector<Concerned> concerned;
  std::string blame;
};

struct BinaryFile {
  std::string name;  // as the compiler names it, from the Windows-1252 route and train names
  std::string bytes;
};

struct Analysis {
  SourceText line;
  SourceText service;
  RunState state;             // the compiled scenario: grid, service table, plan, error record
  EsitoCompilazione outcome;  // kScritto: the files could be written; else why not
  // Every error the compile recorded, in order, then those found after the
  // first (`following`), each in a later record than the one before.
  std::vector<LocatedError> errors;
  std::vector<BinaryFile> files;  // with `binaries` and kScritto: the files in the order they are written

  const SourceText& text(TestoDescrizione id) const { return id == TestoDescrizione::kLinea ? line : service; }
};

Analysis analyse(AnalysisRequest request);

}  // namespace scenario::tools
