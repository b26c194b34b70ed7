/*
 * Runs esegui on a given folder with a window whose termina aborts, and gathers its state, status,
 * diagnostics and riquadri. Also provides a memory folder that alters chosen files after a rename,
 * and the built-in file names of the test route and train.
 */
#include "support/whole_run.h"

#include <cstdlib>
#include <sstream>

#include "io/file_names.h"
#include "sources/built_in_names.h"

namespace scenario::test {

// Aborting, rather than returning, makes any request to end stop the test process at once.
void FinestraProva::termina(int) { std::abort(); }

// After the real rename, a registered destination gets the stored content, or is erased when the
// stored entry is empty.
void FolderConSostituti::rename(const std::string& from, const std::string& to) {
  MemoryFolder::rename(from, to);
  auto it = sostituti_.find(to);
  if (it == sostituti_.end()) return;
  if (it->second)
    files()[to] = *it->second;
  else
    files().erase(to);
}

EsitoRun esegui_in(Folder& folder, int32_t errore_pos) {
  EsitoRun esito;
  esito.s.errori = ErrorLog(errore_pos);
  FinestraProva finestra;
  std::ostringstream diagnostica;
  esito.stato = esegui(esito.s, folder, finestra, diagnostica);
  esito.diagnostica = diagnostica.str();
  esito.riquadri = finestra.riquadri;
  return esito;
}

std::string nome_linea() { return nome_testo_linea(kPercorsoNome); }
std::string nome_servizio() { return nome_testo_servizio(kPercorsoNome, kTrenoNome); }
std::vector<std::string> nomi_documenti() {
  return {nome_note(kPercorsoNome, kTrenoNome), nome_rallentamenti(kPercorsoNome, kTrenoNome),
          nome_scheda(kPercorsoNome, kTrenoNome)};
}
std::vector<std::string> nomi_binari() {
  const auto nomi = scenario::nomi_binari(kPercorsoNome, kTrenoNome);
  return {nomi.begin(), nomi.end()};
}

}  // namespace scenario::test
