#pragma once
// Plain words for the rows of the texts' record table, shared by the
// editor's hovers and the format reference, so both say the same thing.

#include <cstdint>
#include <string>
#include <string_view>

#include "compiler/text_records.h"

namespace scenario::tools {

// The numbers a value is read into, and how to say it.
struct Width {
  int64_t low;
  int64_t high;
  const char* words;  // "a 32-bit number", "a 16-bit number", "one byte"
};
Width width_of(Lettura l);

// "accepted: -100 to 155; a multiple of 50; read as a 32-bit number"
std::string range_words(const CampoRecord& c);

// What a compile takes of the value without an error, as the format
// reference gives it: the width read (outside it, error 25), or the bounds
// whose breach is an error; then what of it is kept as written, or what the
// simulator takes. "-6974 to 1000000 (below: error 25; above: error 1)"
std::string accepted_words(const CampoRecord& c);

// How the compiler keeps any value of the field, in general terms.
std::string storage_words(const CampoRecord& c);

// "inizio, fine, tipo"
std::string values_list(const RecordTesto& r);

// What a field of a service-table entry holds, in words ("braked-mass
// percentage"): the words of the record value the compiler keeps there, or of
// what the compiler makes itself; empty for a field no text or compile fills.
std::string table_field_words(int entry, std::string_view field);

// "line text" or "service text"
const char* text_name(TestoDescrizione t);

}  // namespace scenario::tools
