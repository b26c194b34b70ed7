/*
 * Expands each row of errors.def into one RigaErrore of a constant array and looks rows up by
 * error number.
 */
#include "model/errors.h"

#include <array>

namespace scenario {
namespace {

// The texts errors.def names: kDelRecord, the text whose record was being read.
constexpr std::optional<TestoDescrizione> kLinea = TestoDescrizione::kLinea;
constexpr std::optional<TestoDescrizione> kServizio = TestoDescrizione::kServizio;
constexpr std::optional<TestoDescrizione> kDelRecord = std::nullopt;

// Rows keep the order errors.def lists them in; a row's number comes only through the Errore
// enumerator of the same name.
constexpr RigaErrore kCatalogo[] = {
#define SCENARIO_ERRORE(numero, nome, testo, ancora, categoria, significato) \
  {Errore::nome, #nome, testo, Ancora::ancora, ErrorCategory::categoria, significato},
#include "model/errors.def"
#undef SCENARIO_ERRORE
};

}  // namespace

std::span<const RigaErrore> catalogo_errori() { return kCatalogo; }

const RigaErrore* riga_errore(int32_t n) {
  // A linear scan that returns the first row whose number matches.
  for (const RigaErrore& r : kCatalogo)
    if (r.numero() == n) return &r;
  return nullptr;
}

std::string_view significato_errore(int32_t n) {
  const RigaErrore* r = riga_errore(n);
  return r != nullptr ? std::string_view(r->significato) : std::string_view();
}

bool in_category(int32_t n, ErrorCategory category) {
  const RigaErrore* r = riga_errore(n);
  return r != nullptr && r->category == category;
}

}  // namespace scenario
