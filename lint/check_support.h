#pragma once
// What the lint checks share: the traced records of a kind, a finding at a
// field, and the two families of checks (lint/value_checks.cpp,
// lint/railway_checks.cpp) that the table in lint/checks.cpp lists.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/text_records.h"
#include "lint/checks.h"

namespace scenario::tools::lint {

using Findings = std::vector<Finding>;

// A value of one kind of record, by the name the record table gives it: its
// position among the values read comes from the table, written there once.
struct Field {
  IdRecord kind;
  size_t index;
  Field(IdRecord k, std::string_view name) : kind(k), index(indice_campo(k, name)) {}
  const CampoLetto& of(const RecordLetto& r) const { return r.campi[index]; }
  int64_t operator()(const RecordLetto& r) const { return r.campi[index].numero; }
};

// The records of one kind, in text order, with at least `fields` values read
// (a record cut short by an error has fewer).
std::vector<const RecordLetto*> records(const Analysis& a, IdRecord kind, size_t fields);
// The records of `through`'s kind that were read as far as that value.
inline std::vector<const RecordLetto*> records(const Analysis& a, const Field& through) {
  return records(a, through.kind, through.index + 1);
}

// The values the checks read, by their names in the record table.
inline const Field kBoardAt{IdRecord::kIndicatoriVMax, "posizione"};
inline const Field kBoardSpeeds[] = {{IdRecord::kIndicatoriVMax, "vas"}, {IdRecord::kIndicatoriVMax, "vbs"},
                                     {IdRecord::kIndicatoriVMax, "vcs"}, {IdRecord::kIndicatoriVMax, "vad"},
                                     {IdRecord::kIndicatoriVMax, "vbd"}, {IdRecord::kIndicatoriVMax, "vcd"}};
inline const Field kLeftStripes{IdRecord::kIndicatoriVMax, "strisces"};
inline const Field kRightStripes{IdRecord::kIndicatoriVMax, "strisced"};
inline const Field kSpeedAt{IdRecord::kVelocita, "posizione"};
inline const Field kSpeed{IdRecord::kVelocita, "velocita"};
inline const Field kSlowDownAt{IdRecord::kRallentamento, "x"};
inline const Field kSlowDownLength{IdRecord::kRallentamento, "l"};
inline const Field kBrakedMass{IdRecord::kMassaFrenata, "percentuale"};
inline const Field kSignalAt{IdRecord::kSegnale, "posizione"};
inline const Field kSignalLeft{IdRecord::kSegnale, "sx"};
inline const Field kSignalRight{IdRecord::kSegnale, "dx"};
inline const Field kSignalRepetition{IdRecord::kSegnale, "rapp"};
inline const Field kSignalTime{IdRecord::kSegnale, "tempo"};
inline const Field kSignalLeftValues[] = {
    {IdRecord::kSegnale, "s1"}, {IdRecord::kSegnale, "s2"}, {IdRecord::kSegnale, "s3"}};
inline const Field kSignalRightValues[] = {
    {IdRecord::kSegnale, "d1"}, {IdRecord::kSegnale, "d2"}, {IdRecord::kSegnale, "d3"}};
inline const Field kGradientAt{IdRecord::kPendenza, "posizione"};
inline const Field kGradient{IdRecord::kPendenza, "pendenza"};
inline const Field kStationAt{IdRecord::kStazione, "posizione"};
inline const Field kStationName{IdRecord::kStazione, "nome"};
inline const Field kStationTime[] = {
    {IdRecord::kStazione, "ore"}, {IdRecord::kStazione, "minuti"}, {IdRecord::kStazione, "secondi"}};
inline const Field kClock[] = {
    {IdRecord::kOrologio, "ore"}, {IdRecord::kOrologio, "minuti"}, {IdRecord::kOrologio, "secondi"}};

inline TestoDescrizione text_of(const RecordLetto& r) { return r.fonte; }

inline void add(Findings& out, Check check, const RecordLetto& r, const CampoLetto& field, std::string message) {
  out.push_back({check, text_of(r), {field.inizio, field.fine}, std::move(message), {}});
}

// The other record a finding concerns, as related information.
inline void relate(Findings& out, const RecordLetto& other, std::string message) {
  out.back().related.push_back({text_of(other), record_span(other), std::move(message), {}});
}

inline std::string metres(int64_t m) { return std::to_string(m) + " m"; }
inline std::string kmh(int64_t v) { return std::to_string(v) + " km/h"; }

// Edit distance with adjacent transpositions, letters compared ignoring case.
size_t distance(std::string_view x, std::string_view y);

// Whether a text that is there holds no header [generale]: the reader then
// reads none of it (one finding of missing-general-header, not one per line).
bool lacks_general_header(const Analysis& a, TestoDescrizione text);

// Values as the compiler stores them.
void value_wraps(const Analysis& a, Findings& out);
void speed_step(const Analysis& a, Findings& out);
void position_step(const Analysis& a, Findings& out);
void ignored_record(const Analysis& a, Findings& out);
void late_general_record(const Analysis& a, Findings& out);
void missing_general_header(const Analysis& a, Findings& out);
void fraction_dropped(const Analysis& a, Findings& out);
void position_order(const Analysis& a, Findings& out);
void span_reversed(const Analysis& a, Findings& out);
void first_not_at_zero(const Analysis& a, Findings& out);
void short_record(const Analysis& a, Findings& out);
void overwritten_record(const Analysis& a, Findings& out);

// Railway sense.
void speed_above_board(const Analysis& a, Findings& out);
void slow_down_overlap(const Analysis& a, Findings& out);
void signal_spacing(const Analysis& a, Findings& out);
void gradient_limit(const Analysis& a, Findings& out);
void station_in_tunnel(const Analysis& a, Findings& out);
void station_times(const Analysis& a, Findings& out);
void clock_range(const Analysis& a, Findings& out);

}  // namespace scenario::tools::lint
