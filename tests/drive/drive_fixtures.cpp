/*
 * Compiles a line text and a service text held in an in-memory folder under the built-in route and
 * train names. The built-in variant builds both texts from the built-in rows.
 */
#include "drive/drive_fixtures.h"

#include <gtest/gtest.h>

#include "compiler/compile.h"
#include "io/file_names.h"
#include "io/memory_folder.h"
#include "io/text_writer.h"
#include "sources/built_in_names.h"
#include "sources/dati_linea.h"
#include "sources/dati_treno.h"
#include "support/texts.h"

namespace scenario::test {

RunState compiled(const std::string& line, const std::string& service) {
  RunState s = stato_scenario();
  MemoryFolder folder;
  folder.files()[nome_testo_linea(kPercorsoNome)] = line;
  folder.files()[nome_testo_servizio(kPercorsoNome, kTrenoNome)] = service;
  // Tracing keeps the records the compile read, which the tests look up to place a finding.
  const EsitoCompilazione outcome = compila_percorso(s, folder, 0, {.traccia = true});
  // EXPECT rather than ASSERT: a failed compile marks the test failed but the state is still
  // returned.
  EXPECT_EQ(outcome.fine, EsitoCompilazione::kScritto);
  EXPECT_TRUE(s.errori.vuoto());
  return s;
}

RunState compiled_built_in() { return compiled(componi_testo(righe_linea()), componi_testo(righe_treno())); }

}  // namespace scenario::test
