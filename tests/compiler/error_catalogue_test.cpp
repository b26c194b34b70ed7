// The error catalogue: each row whole, the numbers in order and each name
// once, and every error a record of the texts can raise is a row of it.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "compiler/text_records.h"
#include "model/errors.h"

namespace scenario {
namespace {

TEST(CatalogoErrori, EveryRowIsWholeAndInOrder) {
  std::set<std::string> nomi;
  int32_t precedente = 0;
  for (const RigaErrore& r : catalogo_errori()) {
    SCOPED_TRACE(r.numero());
    EXPECT_GT(r.numero(), precedente);
    precedente = r.numero();
    EXPECT_TRUE(nomi.insert(r.nome).second) << r.nome;
    EXPECT_FALSE(std::string(r.significato).empty());
    EXPECT_NE(std::string(r.significato).back(), '.') << "meanings are phrases, printed after a colon";
    EXPECT_EQ(riga_errore(r.numero()), &r);
    EXPECT_EQ(significato_errore(r.numero()), r.significato);
  }
}

TEST(CatalogoErrori, UnknownNumbersHaveNoRow) {
  for (int32_t n : {0, 14, 23, 26, 100, 104, 1249, 1252, -1}) {
    EXPECT_EQ(riga_errore(n), nullptr) << n;
    EXPECT_TRUE(significato_errore(n).empty()) << n;
  }
}

TEST(CatalogoErrori, EveryErrorARecordNamesIsARow) {
  auto nel_catalogo = [](Errore e) { return e == Errore::Nessuno || riga_errore(numero(e)) != nullptr; };
  for (const RecordTesto& r : record_testi()) {
    for (Errore n : r.errori) EXPECT_TRUE(nel_catalogo(n)) << r.nome << ": " << numero(n);
    for (const CampoRecord& c : r.campi) {
      for (Errore n : c.errori) EXPECT_TRUE(nel_catalogo(n)) << r.nome << "." << c.nome << ": " << numero(n);
      EXPECT_TRUE(nel_catalogo(c.errore_multiplo)) << r.nome << "." << c.nome;
    }
  }
}

constexpr ErrorCategory kCategorie[] = {
    ErrorCategory::kLimit,        ErrorCategory::kOffStep,           ErrorCategory::kKeyword,
    ErrorCategory::kOccupiedCell, ErrorCategory::kCellAheadOccupied, ErrorCategory::kNoCodeCell,
    ErrorCategory::kBeyondRoute,  ErrorCategory::kStationSpacing,    ErrorCategory::kReservedSlot,
    ErrorCategory::kRunTimeFault, ErrorCategory::kMissingText,       ErrorCategory::kNoGrid,
};

// A category holds only rows of the catalogue, and every category some.
TEST(CatalogoErrori, EachCategoryNamesOnlyCatalogueRows) {
  for (ErrorCategory c : kCategorie) {
    SCOPED_TRACE(int(c));
    int righe = 0;
    for (int32_t n = -1; n <= 2000; ++n) {
      if (!in_category(n, c)) continue;
      ASSERT_NE(riga_errore(n), nullptr) << n;
      EXPECT_EQ(riga_errore(n)->category, c) << n;
      ++righe;
    }
    EXPECT_GT(righe, 0);
  }
}

// The categories the tools act on agree with the record table: an error of
// the occupied-cell category is raised by a position that takes a cell, and
// every field's error for a value off its step is an off-step error.
TEST(CatalogoErrori, CategoriesAgreeWithTheRecordTable) {
  std::set<int32_t> da_cella, fuori_passo;
  for (const RecordTesto& r : record_testi())
    for (const CampoRecord& c : r.campi) {
      if (c.cella != CellaDi::kNessuna)
        for (Errore e : c.errori) da_cella.insert(numero(e));
      if (c.errore_multiplo != Errore::Nessuno) fuori_passo.insert(numero(c.errore_multiplo));
    }
  for (const RigaErrore& r : catalogo_errori()) {
    if (r.category != ErrorCategory::kOccupiedCell) continue;
    EXPECT_TRUE(da_cella.count(r.numero())) << r.numero() << " is raised by no position that takes a cell";
  }
  for (int32_t n : fuori_passo) EXPECT_TRUE(in_category(n, ErrorCategory::kOffStep)) << n;
}

}  // namespace
}  // namespace scenario
