/*
 * Holds the constant description of every record that the line text and the service text may
 * contain, together with the lookups over it. Each RecordTesto gives a record's keyword words, its
 * optional variant words, its section, its notes and its CampoRecord fields in line order. Each
 * field says how it is read and kept, along with its declared range, step, cell kind, errors and
 * explanation text. kRecord is indexed directly by IdRecord, which the two static_asserts check at
 * compile time, so record_testo needs no search. riconosci decides whether a keyword field names a
 * record and which variant words it carries.
 */
#include "compiler/text_records.h"

#include <stdexcept>
#include <string>

#include "compiler/field_reader.h"
#include "model/numbers.h"
#include "model/run_state.h"

namespace scenario {
namespace {

using L = Lettura;
using C = Conserva;
using E = Errore;

// The shortest route whose grid still has a cell 1: nearest((length + 7000)
// / 50) must reach 1, and a half rounds to the even 0. Shorter is error 25.
constexpr int64_t kLunghezzaMinima = -kOltreLaFine + kMetriCella / 2 + 1;

// ---- Line text ----------------------------------------------------------------

constexpr CampoRecord kLunghezza[] = {
    {.nome = "lunghezza",
     .breve = "route length",
     .unita = "m",
     .lettura = L::kLong,
     .conserva = C::kIntero,
     .minimo = kLunghezzaMinima,
     .massimo = kLunghezzaMassima,
     .limiti_errore = true,
     .errori = {E::LunghezzaOltreIlMassimo},
     .significato = "The route's length. The grid of 50 m cells and the track plan are made for the route and "
                    "7,000 m beyond it, so this record comes before any record of the later sections. Kept in "
                    "the service table. Above 1,000,000 m: error 1. A length of 0 or below is taken (the grid "
                    "still reaches 7,000 m beyond it), but a record beyond the route's end raises error 15; from "
                    "-6,975 down the grid has no cell 1: error 25, and no binary file is written."},
};

// The three fields of one kilometre-post series record, in line order. Both positions declare
// kMetriCella as their step and share ProgressivaFuoriPasso as the step error, but neither
// declares a minimum or a maximum. Only the flag has a declared range, 0 to 1. All three are kept
// as integers. The record's note puts the check on the positions at the end of the service text,
// so these fields carry no cell kind.
constexpr CampoRecord kProgressive[] = {
    {.nome = "inizio",
     .breve = "kilometre-post series start",
     .unita = "m",
     .lettura = L::kLong,
     .conserva = C::kIntero,
     .multiplo = kMetriCella,
     .errore_multiplo = E::ProgressivaFuoriPasso,
     .errori = {E::ProgressivaFuoriPasso},
     .significato = "Where the series starts. The three series are sorted by their starts, the highest first, "
                    "into the service table; when all three start at 0, a series with a second position above 0 "
                    "goes first. Two series sharing the highest start clear all three."},
    {.nome = "fine",
     .breve = "kilometre-post series second position",
     .unita = "m",
     .lettura = L::kLong,
     .conserva = C::kIntero,
     .multiplo = kMetriCella,
     .errore_multiplo = E::ProgressivaFuoriPasso,
     .errori = {E::ProgressivaFuoriPasso},
     .significato = "The series' second position."},
    {.nome = "posizione",
     .breve = "kilometre-post 100 m flag",
     .unita = "",
     .lettura = L::kLong,
     .conserva = C::kIntero,
     .minimo = 0,
     .massimo = 1,
     .significato = "A flag: 1 adds 100 m to the second position."},
};

// One field, shared by all three variants of the sfondo record; the variant word in the keyword
// picks the setting. It declares no range and no step, and it is kept as an integer.
constexpr CampoRecord kSfondi[] = {
    {.nome = "valore",
     .breve = "background setting",
     .unita = "",
     .lettura = L::kLong,
     .conserva = C::kIntero,
     .significato = "A background setting, carried unchanged into the service table; the simulator interprets "
                    "it."},
};

// Start and end each declare the cell step. Each has its own step error, so the error names which
// end is off. The number of codes is not a field: it comes from the keyword, per the record's
// note. For that reason RipetizioneSenzaCodici is listed on the record rather than on either
// field.
constexpr CampoRecord kRipetizione[] = {
    {.nome = "inizio",
     .breve = "cab-signal repetition start",
     .unita = "m",
     .lettura = L::kLong,
     .conserva = C::kIntero,
     .multiplo = kMetriCella,
     .errore_multiplo = E::RipetizioneIniziaFuoriPasso,
     .errori = {E::RipetizioneIniziaFuoriPasso},
     .significato = "Where cab-signal repetition starts."},
    {.nome = "fine",
     .breve = "cab-signal repetition end",
     .unita = "m",
     .lettura = L::kLong,
     .conserva = C::kIntero,
     .multiplo = kMetriCella,
     .errore_multiplo = E::RipetizioneFinisceFuoriPasso,
     .errori = {E::RipetizioneFinisceFuoriPasso},
     .significato = "Where it ends; 0 means no repetition, and the number of codes is kept as 0."},
};

// posizione is used only to find a run cell (kSoloUso with CellaDi::kCorsa) and is not stored
// itself. The gradient's declared range, -100 to 155, combined with scarto 100, spans 0 to 255,
// which is exactly one byte: -100 is kept as 0, 0 as 100 and 155 as 255.
constexpr CampoRecord kPendenze[] = {
    {.nome = "posizione",
     .unita = "m",
     .lettura = L::kLong,
     .conserva = C::kSoloUso,
     .cella = CellaDi::kCorsa,
     .errori = {E::OltreLaFineDelPercorso},
     .significato = "Where the gradient starts. The cells from the previous record's cell up to this record's "
                    "run cell keep the previous gradient; a record whose cell is not past the previous one still "
                    "fills one cell with it."},
    {.nome = "pendenza",
     .unita = "per mille",
     .lettura = L::kLong,
     .conserva = C::kBasso8,
     .minimo = -100,
     .massimo = 155,
     .scarto = 100,
     .significato = "The gradient, rising positive, up to the next gradient record (the last one to the end of "
                    "the route); 0 before the first. Kept in each cell as one byte, gradient + 100."},
};

// Both curve fields are kSoloUso and, unlike gradients and tunnels, declare no cell kind. Their
// values go to the track plan, not to the grid. CurvaSenzaClasse is listed on the start field as
// well as on the record, and the class itself comes from the keyword.
constexpr CampoRecord kCurve[] = {
    {.nome = "inizio",
     .unita = "m",
     .lettura = L::kLong,
     .conserva = C::kSoloUso,
     .errori = {E::OltreLaFineDelPercorso, E::CurvaSenzaClasse},
     .significato = "Where the curve starts on the track plan, straight from the previous curve's end. A curve "
                    "that starts behind that end begins there. A plan longer than 1,000,000 m: error 103."},
    {.nome = "lunghezza",
     .unita = "m",
     .lettura = L::kLong,
     .conserva = C::kSoloUso,
     .significato = "The curve's length: the plan turns by the class's curvature every metre of it."},
};

// Start and end both locate tratto cells. Going by the texts, the first cell is nearest(inizio /
// 50) and the last is nearest(fine / 50 - 1), so inizio 1000 and fine 1500 cover cells 20 to 29.
// Only tipo is stored, as one byte, with a declared range of 0 to 265.
constexpr CampoRecord kMontagne[] = {
    {.nome = "inizio",
     .unita = "m",
     .lettura = L::kLong,
     .conserva = C::kSoloUso,
     .cella = CellaDi::kTratto,
     .errori = {E::OltreLaFineDelPercorso},
     .significato = "Where the tunnel starts: its first cell is nearest(inizio / 50)."},
    {.nome = "fine",
     .unita = "m",
     .lettura = L::kLong,
     .conserva = C::kSoloUso,
     .cella = CellaDi::kTratto,
     .significato = "Where it ends: its last cell is nearest(fine / 50 - 1)."},
    {.nome = "tipo",
     .unita = "",
     .lettura = L::kLong,
     .conserva = C::kBasso8,
     .minimo = 0,
     .massimo = 265,
     .significato = "The tunnel type, kept in each of its cells as one byte. Above 10 it stands for type "
                    "tipo - 10 with a marker every 200 m (every fourth cell, where the track is plain). A tunnel "
                    "that starts 150 m or less after the previous one ends is kept as type 3."},
};

// Shared note text for the speed-limit board record. Worked example of its formula: left 100 km/h
// and right 60 km/h give nearest(60 / 5 + 100 x 20) = 2012, which is 20 left steps times 100 plus
// 12 right steps.
constexpr const char* kVelocitaCartello =
    "The board keeps each speed pair as one 16-bit value, nearest(right / 5 + left x 20), that is 100 times the "
    "left speed's 5 km/h steps plus the right speed's; a value that does not fit is a run-time fault.";

// The fields are listed in line order, all left values first and then all right values, while
// storage pairs them across the sides (vas with vad, and so on). That is why every value except
// posizione is kCombinato. Only the stripe counts declare a range, 0 to 2, and they are read as
// kInteger where the speeds are kLong. Example: strisces 2 with strisced 1 is kept as 21.
constexpr CampoRecord kCartelli[] = {
    {.nome = "posizione",
     .unita = "m",
     .lettura = L::kLong,
     .conserva = C::kSoloUso,
     .cella = CellaDi::kOggetto,
     .errori = {E::OltreLaFineDelPercorso, E::TabellaSuCellaOccupata},
     .significato = "Where the board stands: its object cell must be free (plain track or a tunnel marker), "
                    "else error 21."},
    {.nome = "vas",
     .unita = "km/h",
     .lettura = L::kLong,
     .conserva = C::kCombinato,
     .significato = "Speed a on the left side (s), paired with vad."},
    {.nome = "vbs",
     .unita = "km/h",
     .lettura = L::kLong,
     .conserva = C::kCombinato,
     .significato = "Speed b on the left side, paired with vbd."},
    {.nome = "vcs",
     .unita = "km/h",
     .lettura = L::kLong,
     .conserva = C::kCombinato,
     .significato = "Speed c on the left side, paired with vcd."},
    {.nome = "strisces",
     .unita = "",
     .lettura = L::kInteger,
     .conserva = C::kCombinato,
     .minimo = 0,
     .massimo = 2,
     .significato = "Stripes on the left side: 0, 1 or 2. Kept with strisced as strisces x 10 + strisced in 16 "
                    "bits (the low 16 bits: it wraps)."},
    {.nome = "vad",
     .unita = "km/h",
     .lettura = L::kLong,
     .conserva = C::kCombinato,
     .significato = "Speed a on the right side (d)."},
    {.nome = "vbd",
     .unita = "km/h",
     .lettura = L::kLong,
     .conserva = C::kCombinato,
     .significato = "Speed b on the right side."},
    {.nome = "vcd",
     .unita = "km/h",
     .lettura = L::kLong,
     .conserva = C::kCombinato,
     .significato = "Speed c on the right side."},
    {.nome = "strisced",
     .unita = "",
     .lettura = L::kInteger,
     .conserva = C::kCombinato,
     .minimo = 0,
     .massimo = 2,
     .significato = "Stripes on the right side: 0, 1 or 2."},
};

// Two fields: the position locates an object cell and is not stored, and the text is kept as text.
// The text is read to the end of the line, and it is placed last, just as the station name is.
constexpr CampoRecord kIndicazioni[] = {
    {.nome = "posizione",
     .unita = "m",
     .lettura = L::kLong,
     .conserva = C::kSoloUso,
     .cella = CellaDi::kOggetto,
     .errori = {E::OltreLaFineDelPercorso, E::CartelloSuCellaOccupata},
     .significato = "Where the board stands: its object cell must be free, else error 6."},
    {.nome = "testo",
     .unita = "",
     .lettura = L::kTesto,
     .conserva = C::kTesto,
     .significato = "The board's text, to the end of the line (a comma would end it; blanks before it are "
                    "skipped, blanks inside and after it kept): three groups in parentheses, one per line of "
                    "the board. At most 65,535 bytes."},
};

// ---- Service text -------------------------------------------------------------

constexpr CampoRecord kMassa[] = {
    {.nome = "percentuale",
     .breve = "braked-mass percentage",
     .unita = "%",
     .lettura = L::kLong,
     .conserva = C::kIntero,
     .significato = "The train's braked-mass percentage, kept in the service table."},
};

// One integer with no declared range or step, kept in the service table as read.
constexpr CampoRecord kVettureCampi[] = {
    {.nome = "numero",
     .breve = "number of coaches",
     .unita = "",
     .lettura = L::kLong,
     .conserva = C::kIntero,
     .significato = "The number of coaches, kept in the service table."},
};

// Timetable speed fields, filled into run cells in the same way as gradients. With the declared
// range -2 to 1277, nearest(speed / 5) stays within 0 to 255: 1277 / 5 = 255.4 rounds to 255, and
// -2 / 5 = -0.4 rounds to 0. Past either bound the result would be 256 or -1. Inside the range, 12
// km/h gives 2.4, which is step 2, and 13 km/h gives 2.6, which is step 3.
constexpr CampoRecord kVelocitaCampi[] = {
    {.nome = "posizione",
     .unita = "m",
     .lettura = L::kLong,
     .conserva = C::kSoloUso,
     .cella = CellaDi::kCorsa,
     .errori = {E::OltreLaFineDelPercorso},
     .significato = "Where the speed starts. The cells from the previous record's cell up to this record's run "
                    "cell keep the previous speed; a record whose cell is not past the previous one still fills "
                    "one cell with it. The first record stands at 0."},
    {.nome = "velocita",
     .unita = "km/h",
     .lettura = L::kLong,
     .conserva = C::kPassi5,
     .minimo = -2,
     .massimo = 1277,
     .significato = "The timetable speed up to the next speed record (the last one to the end of the route). "
                    "Kept in each cell as nearest(speed / 5), one byte: a speed off a multiple of 5 km/h becomes "
                    "the nearest step, halves to the even step."},
};

// Same layout as the speed fields, but the adhesion is stored directly as one byte, and its
// declared range of 0 to 255 matches that byte.
constexpr CampoRecord kAderenzaCampi[] = {
    {.nome = "posizione",
     .unita = "m",
     .lettura = L::kLong,
     .conserva = C::kSoloUso,
     .cella = CellaDi::kCorsa,
     .errori = {E::OltreLaFineDelPercorso},
     .significato = "Where the adhesion starts, filled as the speeds are. The first record stands at 0."},
    {.nome = "aderenza",
     .unita = "%",
     .lettura = L::kLong,
     .conserva = C::kBasso8,
     .minimo = 0,
     .massimo = 255,
     .significato = "The adhesion up to the next adhesion record, kept in each cell as one byte."},
};

// Read as kInteger with declared ranges 0 to 23, 0 to 59 and 0 to 59. Each value is kept on its
// own in the service table and is not combined into seconds, unlike the station's timetable time.
constexpr CampoRecord kOrologioCampi[] = {
    {.nome = "ore",
     .breve = "clock at the start, hours",
     .unita = "h",
     .lettura = L::kInteger,
     .conserva = C::kIntero,
     .minimo = 0,
     .massimo = 23,
     .significato = "The simulator clock at the start: hours. Like any number, each value ends at a blank, a "
                    "comma or the line end, so `2 37 30`, `2, 37, 30` and `2,37 30` all read 2:37:30. Any other "
                    "character ends nothing: `2:37:30` reads as 2, and the minutes and seconds are taken from "
                    "the next fields, on the following line, whose record is then lost. Carried unchanged into "
                    "the service table (0 to 23, 0 to 59 and 0 to 59 are what the simulator takes); the "
                    "simulator interprets it."},
    {.nome = "minuti",
     .breve = "clock at the start, minutes",
     .unita = "min",
     .lettura = L::kInteger,
     .conserva = C::kIntero,
     .minimo = 0,
     .massimo = 59,
     .significato = "Minutes."},
    {.nome = "secondi",
     .breve = "clock at the start, seconds",
     .unita = "s",
     .lettura = L::kInteger,
     .conserva = C::kIntero,
     .minimo = 0,
     .massimo = 59,
     .significato = "Seconds."},
};

// One integer with no declared range, read as kInteger where most single settings here are kLong.
constexpr CampoRecord kSabbiaCampi[] = {
    {.nome = "valore",
     .breve = "sand setting",
     .unita = "",
     .lettura = L::kInteger,
     .conserva = C::kIntero,
     .significato = "The sand setting, carried unchanged into the service table; the simulator interprets it."},
};

// The signal fields come in the same order as the members of Segnale, which memo_segnale unpacks
// by structured binding. Every field but the position is kCombinato, because the values are stored
// in pairs and sums. Example: sx 2 and dx 1 give approach marks (2 x 3 + 1) x 10 + 1 to 4, that is
// 71 to 74. With rapp 3 the fourth value is 3 x 10 + 7 = 37.
constexpr CampoRecord kSegnaleCampi[] = {
    {.nome = "posizione",
     .unita = "m",
     .lettura = L::kLong,
     .conserva = C::kSoloUso,
     .multiplo = kMetriCella,
     .cella = CellaDi::kOggetto,
     .errori = {E::OltreLaFineDelPercorso, E::SegnaleSuCellaOccupata},
     .significato = "Where the signal stands: its object cell must be free, else error 16. Its four approach "
                    "marks go into the cells 100, 200, 300 and 400 m before it, whatever they hold; a signal "
                    "before 325 m has no room for them: error 25, which ends the reading and gives the smallest "
                    "position that works."},
    {.nome = "sx",
     .unita = "",
     .lettura = L::kLong,
     .conserva = C::kCombinato,
     .significato = "The left side's aspect. With dx it makes the approach marks, (sx x 3 + dx) x 10 + 1 to 4 "
                    "(one byte each), and the fourth value; with sx = 2 the signal keeps its time."},
    {.nome = "s1",
     .unita = "",
     .lettura = L::kLong,
     .conserva = C::kCombinato,
     .significato = "Left value 1, kept with d1 as s1 x 10 + d1 in 16 bits (the low 16 bits: it wraps)."},
    {.nome = "s2",
     .unita = "",
     .lettura = L::kLong,
     .conserva = C::kCombinato,
     .significato = "Left value 2, kept as s2 x 10 + d2 in 16 bits."},
    {.nome = "s3",
     .unita = "",
     .lettura = L::kLong,
     .conserva = C::kCombinato,
     .significato = "Left value 3, kept as s3 x 10 + d3 in 16 bits."},
    {.nome = "rapp",
     .unita = "",
     .lettura = L::kLong,
     .conserva = C::kCombinato,
     .significato = "Kept in the fourth value, rapp x 10 + sx x 3 + dx, in 16 bits."},
    {.nome = "dx",
     .unita = "",
     .lettura = L::kLong,
     .conserva = C::kCombinato,
     .significato = "The right side's aspect."},
    {.nome = "d1", .unita = "", .lettura = L::kLong, .conserva = C::kCombinato, .significato = "Right value 1."},
    {.nome = "d2", .unita = "", .lettura = L::kLong, .conserva = C::kCombinato, .significato = "Right value 2."},
    {.nome = "d3", .unita = "", .lettura = L::kLong, .conserva = C::kCombinato, .significato = "Right value 3."},
    {.nome = "tempo",
     .unita = "",
     .lettura = L::kLong,
     .conserva = C::kCombinato,
     .significato = "The signal's time, kept as one byte (the low 8 bits) only when sx = 2; a value from 1 to "
                    "100 counts as 101."},
};

// The fields come in the order of Rallentamento's members. v, f_tt and d_v declare -32768 to
// 32767, the range of a signed 16-bit value, and are kept with basso16. x, l and f_ta are not
// stored; they only choose which cells are written. Example: x 3000 lies past 1500, so it gets a
// warning cell, nearest(1800 / 50 + 1) = 37.
constexpr CampoRecord kRallentamentoCampi[] = {
    {.nome = "x",
     .unita = "m",
     .lettura = L::kLong,
     .conserva = C::kSoloUso,
     .cella = CellaDi::kOggetto,
     .errori = {E::OltreLaFineDelPercorso, E::InizioRallentamentoOccupato, E::AvvisoRallentamentoOccupato},
     .significato = "Where the slow-down starts: its start cell (the object cell of x) must be free, else "
                    "error 18. Beyond 1,500 m a warning cell stands 1,200 m before it, nearest((x - 1200) / 50 "
                    "+ 1), which must be free too (error 17)."},
    {.nome = "v",
     .unita = "km/h",
     .lettura = L::kLong,
     .conserva = C::kBasso16,
     .minimo = -32768,
     .massimo = 32767,
     .significato = "The speed in force, kept in the warning, start and end cells."},
    {.nome = "l",
     .unita = "m",
     .lettura = L::kLong,
     .conserva = C::kSoloUso,
     .errori = {E::FineRallentamentoOccupata},
     .significato = "The length: the end cell, the object cell of x + l, must be free, else error 19."},
    {.nome = "f_tt",
     .unita = "",
     .lettura = L::kLong,
     .conserva = C::kBasso16,
     .minimo = -32768,
     .massimo = 32767,
     .significato = "Kept in the start and end cells."},
    {.nome = "f_ta",
     .unita = "",
     .lettura = L::kLong,
     .conserva = C::kSoloUso,
     .errori = {E::SequenzaAvvisoOccupata},
     .significato = "Not 0: the four cells before the warning cell carry a warning sequence numbered 1 to 4, "
                    "and must be free (error 20; the cells written before stay written). Ignored when x is "
                    "1,500 m or less."},
    {.nome = "d_v",
     .unita = "",
     .lettura = L::kLong,
     .conserva = C::kBasso16,
     .minimo = -32768,
     .massimo = 32767,
     .significato = "Not 0: kept in the warning, start and end cells, and the sequence cells keep their "
                    "number there."},
};

// The code declares only an upper bound, 32767, the top of a signed 16-bit value, and no lower
// bound. Zero and negative values are therefore within its declared range, and the text treats
// them as a step without a code.
constexpr CampoRecord kAbbattimentoCampi[] = {
    {.nome = "posizione",
     .unita = "m",
     .lettura = L::kLong,
     .conserva = C::kSoloUso,
     .cella = CellaDi::kCorsa,
     .errori = {E::OltreLaFineDelPercorso, E::AbbattimentoSuCellaOccupata},
     .significato = "Where the cab-signal code steps down: its run cell must be free, else error 7."},
    {.nome = "codice",
     .unita = "",
     .lettura = L::kLong,
     .conserva = C::kBasso16,
     .massimo = 32767,
     .significato = "The code from here on, such as 270 or 180, kept in 16 bits. AC (which reads as 0), 0 or a "
                    "negative value make a step without a code."},
};

// Shared explanation text for the station values that are only passed along.
constexpr const char* kPassato =
    "Carried unchanged into the service table and the binary files; the compiler gives it no meaning, the "
    "simulator interprets it.";

// The station fields in line order: 16 values, then the name, which comes last because it runs to
// the end of the line. Values read as kByte declare 0 to 255, and those read as kInteger declare
// no range. posizione declares kMetriCella as its step and lunghezza declares 100. The timetable
// time is combined: 2, 37, 30 is kept as (2 x 60 + 37) x 60 + 30 = 9450.
constexpr CampoRecord kStazioneCampi[] = {
    {.nome = "posizione",
     .breve = "station position",
     .unita = "m",
     .lettura = L::kLong,
     .conserva = C::kIntero,
     .multiplo = kMetriCella,
     .errore_multiplo = E::StazioneFuoriPasso,
     .errori = {E::OltreLaFineDelPercorso, E::StazioneFuoriPasso},
     .significato = "Where the station stands. Beyond the route (with 800 m to spare): error 15."},
    {.nome = "tipo",
     .breve = "station type",
     .unita = "",
     .lettura = L::kByte,
     .conserva = C::kIntero,
     .minimo = 0,
     .massimo = 255,
     .significato = "The station type. Types 5 and 6: the area runs from the length before the position to "
                    "150 m after it; 7 and 8: the length either side; any other type: the area is centred on "
                    "the position. Types 25 and above get no marks in the grid; types below 25 get a station "
                    "mark in the cell before the area's end and, but for 5 and 6, four approach marks before it."},
    {.nome = "lunghezza",
     .unita = "m",
     .lettura = L::kLong,
     .conserva = C::kSoloUso,
     .multiplo = 100,
     .errore_multiplo = E::LunghezzaStazioneFuoriPasso,
     .errori = {E::LunghezzaStazioneFuoriPasso},
     .significato = "The station's length, which sets its area; not kept itself."},
    {.nome = "campo4",
     .breve = "station campo4",
     .unita = "",
     .lettura = L::kByte,
     .conserva = C::kIntero,
     .minimo = 0,
     .massimo = 255,
     .significato = kPassato},
    {.nome = "campo5",
     .breve = "station campo5",
     .unita = "",
     .lettura = L::kByte,
     .conserva = C::kIntero,
     .minimo = 0,
     .massimo = 255,
     .significato = "Cleared for a station shorter than 600 m and for the first station; otherwise carried "
                    "unchanged."},
    {.nome = "campo6",
     .breve = "station campo6",
     .unita = "",
     .lettura = L::kByte,
     .conserva = C::kIntero,
     .minimo = 0,
     .massimo = 255,
     .significato = "A flag: set, an ordinary station's area ends 50 m further. Cleared for types 5 to 8 and, "
                    "after its area is set, for the first station."},
    {.nome = "campo7",
     .breve = "station campo7",
     .unita = "",
     .lettura = L::kInteger,
     .conserva = C::kIntero,
     .significato = kPassato},
    {.nome = "campo8",
     .breve = "station campo8",
     .unita = "",
     .lettura = L::kInteger,
     .conserva = C::kIntero,
     .significato = kPassato},
    {.nome = "campo9",
     .breve = "station campo9",
     .unita = "",
     .lettura = L::kByte,
     .conserva = C::kIntero,
     .minimo = 0,
     .massimo = 255,
     .significato = kPassato},
    {.nome = "campo10",
     .breve = "station campo10",
     .unita = "",
     .lettura = L::kInteger,
     .conserva = C::kIntero,
     .significato = kPassato},
    {.nome = "campo11",
     .breve = "station campo11",
     .unita = "",
     .lettura = L::kInteger,
     .conserva = C::kIntero,
     .significato = kPassato},
    {.nome = "campo12",
     .breve = "station campo12",
     .unita = "",
     .lettura = L::kInteger,
     .conserva = C::kIntero,
     .significato = kPassato},
    {.nome = "campo13",
     .breve = "station campo13",
     .unita = "",
     .lettura = L::kByte,
     .conserva = C::kIntero,
     .minimo = 0,
     .massimo = 255,
     .significato = kPassato},
    {.nome = "ore",
     .unita = "h",
     .lettura = L::kLong,
     .conserva = C::kCombinato,
     .significato = "The timetable time, kept as (ore x 60 + minuti) x 60 + secondi in 32 bits; 0, 0, 0 where "
                    "the train has no timed stop."},
    {.nome = "minuti", .unita = "min", .lettura = L::kLong, .conserva = C::kCombinato, .significato = "Minutes."},
    {.nome = "secondi", .unita = "s", .lettura = L::kLong, .conserva = C::kCombinato, .significato = "Seconds."},
    {.nome = "nome",
     .breve = "station name",
     .unita = "",
     .lettura = L::kTesto,
     .conserva = C::kTesto,
     .significato = "The station's name, the last field of its line: blanks, points and hyphens are part of "
                    "it, a comma would end it. At most 65,535 bytes."},
};

using T = TestoDescrizione;

// One entry per record in IdRecord order, the line-text records first and then the service-text
// records. parole lists the words that a keyword must all contain. varianti lists alternative
// words whose index, not the word itself, is reported, so index 0 is tre for progressiva but uno
// for sfondo. maiuscole switches the match to contiene_esatto. generale is set only on the four
// line-text records of the general section; the service-text records of that section leave it
// unset.
constexpr RecordTesto kRecord[] = {
    {.id = IdRecord::kLunghezzaPercorso,
     .nome = "lunghezza percorso",
     .testo = T::kLinea,
     .sezione = kSezioneGenerale,
     .parola = "lunghezza percorso",
     .parole = {"percorso", "lunghezza"},
     .generale = true,
     .significato = "The route's length.",
     .campi = kLunghezza},
    {.id = IdRecord::kProgressiva,
     .nome = "progressiva chilometrica",
     .testo = T::kLinea,
     .sezione = kSezioneGenerale,
     .parola = "progressiva chilometrica uno",
     .parole = {"progressiva"},
     .varianti = {"tre", "due", "uno"},
     .maiuscole = true,
     .generale = true,
     .significato = "One of three kilometre-post series. A series not used is written 0, 0, 0.",
     .note = "The word uno, due or tre in the keyword names the series 1, 2 or 3."
             " The positions are tested at the end of the service text (error 2).",
     .campi = kProgressive},
    {.id = IdRecord::kSfondo,
     .nome = "sfondo",
     .testo = T::kLinea,
     .sezione = kSezioneGenerale,
     .parola = "sfondo uno",
     .parole = {"sfondo"},
     .varianti = {"uno", "due", "tre"},
     .maiuscole = true,
     .generale = true,
     .significato = "One of three background settings.",
     .note = "The word uno, due or tre in the keyword names the setting.",
     .campi = kSfondi},
    {.id = IdRecord::kRipetizioneSegnali,
     .nome = "ripetizione segnali",
     .testo = T::kLinea,
     .sezione = kSezioneGenerale,
     .parola = "ripetizione segnali 4 codici",
     .parole = {"segnali", "ripetizione"},
     .maiuscole = true,
     .generale = true,
     .significato = "The stretch with cab-signal repetition.",
     .note = "The keyword carries the number of codes (listed below); with no such digit, error 5.",
     .errori = {E::RipetizioneSenzaCodici},
     .campi = kRipetizione},
    {.id = IdRecord::kPendenza,
     .nome = "pendenza",
     .testo = T::kLinea,
     .sezione = "[pendenze]",
     .parola = "pendenza",
     .parole = {"pendenza"},
     .significato = "A change of gradient. Write the records with rising positions.",
     .campi = kPendenze},
    {.id = IdRecord::kCurva,
     .nome = "curva",
     .testo = T::kLinea,
     .sezione = "[curve]",
     .parola = "curvas1",
     .parole = {"curva"},
     .significato = "A curve of the track plan. Write the records with rising positions.",
     .note = "The keyword carries the side and the class (listed below); with no class digit, error 103. "
             "A compile without the track plan (--no-plan) does not recognise curves: their values are then "
             "read as keywords.",
     .errori = {E::CurvaSenzaClasse},
     .campi = kCurve},
    {.id = IdRecord::kMontagna,
     .nome = "montagna",
     .testo = T::kLinea,
     .sezione = "[montagne]",
     .parola = "montagna",
     .parole = {"montagna"},
     .significato = "A tunnel.",
     .note = "At most 80 tunnels; more is a run-time fault.",
     .campi = kMontagne},
    {.id = IdRecord::kIndicatoriVMax,
     .nome = "indicatori_vmax",
     .testo = T::kLinea,
     .sezione = "[cartelli]",
     .parola = "indicatori_vmax",
     .parole = {"indicatori_v"},
     .significato = "A speed-limit board with three speeds and a number of stripes for each side.",
     .note = kVelocitaCartello,
     .campi = kCartelli},
    {.id = IdRecord::kCartelloIndicatore,
     .nome = "cartello_indicatore",
     .testo = T::kLinea,
     .sezione = "[indicazioni]",
     .parola = "cartello_indicatore",
     .parole = {"indicat", "cartello"},
     .significato = "An indication board with a short text.",
     .note = "At most 80 boards; more is a run-time fault. Their texts take the service table's entries from "
             "80 down, which the stations share (error 10).",
     .campi = kIndicazioni},

    {.id = IdRecord::kMassaFrenata,
     .nome = "massa frenata",
     .testo = T::kServizio,
     .sezione = kSezioneGenerale,
     .parola = "percentuale massa frenata",
     .parole = {"frenata", "massa"},
     .significato = "The train's braked mass.",
     .campi = kMassa},
    {.id = IdRecord::kVetture,
     .nome = "vetture",
     .testo = T::kServizio,
     .sezione = kSezioneGenerale,
     .parola = "numero vetture",
     .parole = {"vetture"},
     .significato = "The train's length in coaches.",
     .campi = kVettureCampi},
    {.id = IdRecord::kVelocita,
     .nome = "velocita",
     .testo = T::kServizio,
     .sezione = "[vel_limite]",
     .parola = "velocita",
     .parole = {"velocit"},
     .significato = "A change of timetable speed. Write the records with rising positions, the first at 0.",
     .campi = kVelocitaCampi},
    {.id = IdRecord::kAderenza,
     .nome = "aderenza",
     .testo = T::kServizio,
     .sezione = "[aderenze]",
     .parola = "aderenza",
     .parole = {"aderenza"},
     .significato = "A change of adhesion. Write the records with rising positions, the first at 0.",
     .campi = kAderenzaCampi},
    {.id = IdRecord::kOrologio,
     .nome = "orologio",
     .testo = T::kServizio,
     .sezione = kSezioneGenerale,
     .parola = "orologio",
     .parole = {"orologio"},
     .significato = "The simulator clock at the start.",
     .campi = kOrologioCampi},
    {.id = IdRecord::kSabbia,
     .nome = "sabbia",
     .testo = T::kServizio,
     .sezione = kSezioneGenerale,
     .parola = "sabbia",
     .parole = {"sabbia"},
     .significato = "The sand setting.",
     .campi = kSabbiaCampi},
    {.id = IdRecord::kSegnale,
     .nome = "segnale",
     .testo = T::kServizio,
     .sezione = "[segnali]",
     .parola = "segnale",
     .parole = {"segnale"},
     .significato = "A signal.",
     .note = "Signals and slow-downs also get cab-signal code cells placed before them after both texts are "
             "read; where there is no room, errors 11 to 13.",
     .errori = {E::NessunPostoDavantiAlSegnale},
     .campi = kSegnaleCampi},
    {.id = IdRecord::kRallentamento,
     .nome = "rallentamento",
     .testo = T::kServizio,
     .sezione = "[rallentamenti]",
     .parola = "rallentamento",
     .parole = {"rallentamento"},
     .significato = "A slow-down: a stretch run at a lower speed, announced by a warning.",
     .note = "Its cab-signal code cells are placed after both texts are read (errors 11 to 13). A slow-down "
             "whose start or warning falls in cell 1 takes a slot the files reserve (error 1251).",
     .errori = {E::NessunPostoDavantiAlSegnale, E::NessunaCellaPrimaDelRallentamento, E::NessunaCellaNelRallentamento,
                E::CodiciOccupati},
     .campi = kRallentamentoCampi},
    {.id = IdRecord::kAbbattimento,
     .nome = "abbattimento",
     .testo = T::kServizio,
     .sezione = "[codici]",
     .parola = "abbattimento",
     .parole = {"abbattimento"},
     .significato = "A step of the cab-signal code.",
     .note = "A code step in cell 1 takes a slot the files reserve (error 1250).",
     .errori = {E::MarcatoriOccupati},
     .campi = kAbbattimentoCampi},
    {.id = IdRecord::kStazione,
     .nome = "stazione",
     .testo = T::kServizio,
     .sezione = "[stazioni]",
     .parola = "stazione",
     .parole = {"stazione"},
     .significato = "A station of the timetable, with 16 numbers and its name.",
     .note = "A station's area must begin at least 350 m after the previous station's ends (error 22), and "
             "its station mark must fall beyond cell 1 (error 24). The stations share the service table with "
             "the indication boards' texts: 78 stations, less one per board (error 10).",
     .errori = {E::StazioniTroppoVicine, E::SegnoStazioneInCellaUno, E::TroppeStazioni},
     .campi = kStazioneCampi},
};

// The table must hold kStazione + 1 entries. Together with in_ordine, this ties each entry's
// position to its id, so a new record needs an IdRecord value and a table entry in the same place.
static_assert(std::size(kRecord) == size_t(IdRecord::kStazione) + 1);

// Runs at compile time through the static_assert below, and returns false at the first entry whose
// id differs from its index.
constexpr bool in_ordine() {
  for (size_t i = 0; i < std::size(kRecord); ++i)
    if (size_t(kRecord[i].id) != i) return false;
  return true;
}
static_assert(in_ordine(), "kRecord is indexed by IdRecord");

}  // namespace

// The whole table in IdRecord order, as a view over static storage that stays valid for the
// program's lifetime.
std::span<const RecordTesto> record_testi() { return kRecord; }

// Indexes directly with no bounds check, so id must be one of the IdRecord values the table
// covers. The static_asserts guarantee that the entry found carries that id.
const RecordTesto& record_testo(IdRecord id) { return kRecord[size_t(id)]; }

// Searches the record's fields linearly for an exact name and returns the first match. For
// example, indice_campo(IdRecord::kStazione, "tipo") gives 1. A name that is not there throws
// std::logic_error instead of registering an input error.
size_t indice_campo(IdRecord id, std::string_view nome) {
  const RecordTesto& r = record_testo(id);
  for (size_t i = 0; i < r.campi.size(); ++i)
    if (nome == r.campi[i].nome) return i;
  throw std::logic_error("the " + std::string(r.nome) + " record has no value named '" + std::string(nome) + "'");
}

// Returns n = 0 when the keyword field lacks any required word, and n = 1 with no indices when the
// record has no variants. Otherwise n is the number of variant words found, with their positions
// in indici. A keyword holding every required word but no variant therefore also gives 0. For
// example, cartello_indicatore needs both indicat and cartello, so an indicatori_vmax keyword,
// which holds only indicat, gives 0 for it.
VariantiTrovate riconosci(const RecordTesto& r, std::string_view campo) {
  // maiuscole picks contiene_esatto over contiene for every word, whether required or variant.
  auto contiene_parola = [&](const char* parola) {
    return r.maiuscole ? contiene_esatto(campo, parola) : contiene(campo, parola);
  };
  VariantiTrovate trovate;
  // Null entries in parole are skipped, so a record may fill fewer slots than the array holds.
  for (const char* parola : r.parole)
    if (parola && !contiene_parola(parola)) return trovate;
  // A null first variant means the record has none, and matching its required words is enough.
  if (!r.varianti[0]) {
    trovate.n = 1;
    return trovate;
  }
  // varianti is read up to its first null entry, and each variant found is appended in table
  // order. For progressiva, a keyword holding uno reports index 2, and one naming two series
  // reports n = 2, leaving the choice to the caller.
  for (uint8_t i = 0; i < r.varianti.size() && r.varianti[i]; ++i)
    if (contiene_parola(r.varianti[i])) trovate.indici[trovate.n++] = i;
  return trovate;
}

}  // namespace scenario
