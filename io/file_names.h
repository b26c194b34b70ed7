#pragma once
// Names of every file of a run, formed from the route and train names.

#include <array>
#include <string>
#include <string_view>

namespace scenario {

class Folder;

// How each file's name ends, after the route (and, but for the line's own
// files, "_" and the train).
inline constexpr std::string_view kFineTestoLinea = "_linea.txt";
inline constexpr std::string_view kFineTestoServizio = "-.txt";
inline constexpr std::string_view kFinePiano = "_linea.dat";
inline constexpr std::string_view kFineTabella = ".sim";
inline constexpr std::string_view kFineGriglia = ".dat";

inline std::string nome_testo_linea(const std::string& percorso) { return percorso + std::string(kFineTestoLinea); }
inline std::string nome_testo_servizio(const std::string& percorso, const std::string& treno) {
  return percorso + "_" + treno + std::string(kFineTestoServizio);
}
inline std::string nome_note(const std::string& percorso, const std::string& treno) {
  return percorso + "_" + treno + "_" + "note.txt";
}
inline std::string nome_rallentamenti(const std::string& percorso, const std::string& treno) {
  return percorso + "_" + treno + "_" + "rallentamenti.txt";
}
inline std::string nome_scheda(const std::string& percorso, const std::string& treno) {
  return percorso + "_" + treno + "_" + "scheda_treno.txt";
}
inline std::string nome_piano(const std::string& percorso) { return percorso + std::string(kFinePiano); }
inline std::string nome_tabella(const std::string& percorso, const std::string& treno) {
  return percorso + "_" + treno + std::string(kFineTabella);
}
inline std::string nome_griglia(const std::string& percorso, const std::string& treno) {
  return percorso + "_" + treno + std::string(kFineGriglia);
}

// The three binary files, in the order a compile writes them: plan, table, grid.
inline std::array<std::string, 3> nomi_binari(const std::string& percorso, const std::string& treno) {
  return {nome_piano(percorso), nome_tabella(percorso, treno), nome_griglia(percorso, treno)};
}

// The description texts live only within a run. After a failure this removes
// whichever of the two is left; one that cannot be removed stays, as the
// failure already reported is the one that matters.
void elimina_testi_descrizione(Folder& folder, const std::string& percorso, const std::string& treno);

}  // namespace scenario
