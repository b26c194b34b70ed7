/*
 * Supplies the broken-text cases the tests run, each naming one of the two clean texts of the
 * route under tests/data/valdoro, a string in it, the string put in its place and the warnings
 * expected of that one edit. broken_texts builds the table once and hands out the same vector on
 * every call. broken_pair reads both clean texts afresh and applies one case's edit to the text
 * the case names, so no edit carries over from one case to the next.
 */
#include "support/broken_texts.h"

#include <fstream>
#include <sstream>

#include "support/tool_harness.h"

namespace scenario::test {

// Opened in binary so the bytes arrive as stored, with the "\r\n" endings that some cases' from
// and to strings contain. A file that cannot be opened writes nothing into the string stream, so
// the result is an empty string rather than an error.
std::string valdoro_text(const std::string& name) {
  std::ifstream in(std::string(SCENARIO_TEST_DATA) + "/valdoro/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

const std::vector<BrokenText>& broken_texts() {
  static const std::vector<BrokenText> cases = {
      {"misspelt keyword",
       Text::kLine,
       "pendenza,   2500",
       "pendneza,   2500",
       {"line.txt:15:1: warning: 'pendneza' is not a record the compiler knows here (did you mean 'pendenza'?): the "
        "line is skipped [-Wignored-record]"}},
      {"header written with blanks",
       Text::kService,
       "[generale]",
       "[ generale ]",
       {"service.txt:1:1: warning: '[ generale ]' is not the header '[generale]': the reader looks for '[generale]' "
        "and reads nothing before it, so nothing of the service text is read [-Wmissing-general-header]"}},
      {"header missing",
       Text::kService,
       "[generale]",
       "[aderenze]",
       {"service.txt:1:1: warning: no header '[generale]': the reader looks for '[generale]' and reads nothing "
        "before it, so nothing of the service text is read [-Wmissing-general-header]"}},
      {"section header missing: once for the section",
       Text::kLine,
       "[curve]",
       "",
       {"line.txt:11:1: warning: 'curvas1' is a curva record inside the general section, which lasts to the next "
        "section header (is [curve] missing?): the line is skipped, and the one after it [-Wignored-record]"}},
      {"a value more than the record reads",
       Text::kService,
       "velocita,    1000,   110",
       "velocita,    1000,   110, 120",
       {"service.txt:11:27: warning: '120' is one value more than the velocita record reads: it is skipped "
        "[-Wignored-record]"}},
      {"value that wraps",
       Text::kService,
       "aderenza,    4000,    85",
       "aderenza,    4000,   300",
       {"service.txt:8:22: warning: adhesion value 300 does not fit in one byte: stored as 44 [-Wvalue-wraps]"}},
      {"fraction dropped",
       Text::kLine,
       "pendenza,   2500,    7",
       "pendenza,   2500,    7.5",
       {"line.txt:15:22: warning: '7.5' is read as 7: the compiler reads the digits and drops '.5' "
        "[-Wfraction-dropped]"}},
      {"overlapping slow-downs",
       Text::kService,
       "[rallentamenti]",
       "[rallentamenti]\r\nrallentamento, 4000, 60, 600, 0, 0, 0\r\nrallentamento, 4200, 60, 600, 0, 0, 0",
       {"service.txt:18:16: warning: slow-down from 4200 m to 4800 m overlaps the one from 4000 m to 4600 m "
        "[-Wslow-down-overlap]"}},
      {"gradients out of order",
       Text::kLine,
       "pendenza,   5000",
       "pendenza,   2000",
       {"line.txt:16:13: warning: pendenza at 2000 m comes after the one at 2500 m (line 15): positions must rise, "
        "and this record is overwritten or lost [-Wposition-order]"}},
      {"signals out of order",
       Text::kService,
       "segnale,    5500",
       "segnale,    2000",
       {"service.txt:19:13: warning: segnale at 2000 m comes after the one at 2500 m (line 18): positions must "
        "rise, and this record is overwritten or lost [-Wposition-order]"}},
      {"tunnel ending before its start",
       Text::kLine,
       "montagna,   3000,  3600",
       "montagna,   3000,  2600",
       {"line.txt:18:20: warning: tunnel ends at 2600 m, before its start at 3000 m: the tunnel is lost "
        "[-Wspan-reversed]"}},
      {"first speed not at 0",
       Text::kService,
       "velocita,       0,    40",
       "velocita,     200,    40",
       {"service.txt:10:15: warning: the first velocita is at 200 m, not at 0 m: the stretch before it has no "
        "timetable speed [-Wfirst-not-at-zero]"}},
      {"signal short of values",
       Text::kService,
       "segnale,    2500,   2, 4, 0,  0, 0,    2,  4,0,0, 0",
       "segnale,    2500,   2, 4, 0,  0, 0,    2",
       {"service.txt:18:1: warning: segnale has 7 of 11 values; the rest were read from line 19 [-Wshort-record]"}},
      {"';' where a comma belongs",
       Text::kLine,
       "pendenza,   2500,    7",
       "pendenza;   2500;    7",
       {"line.txt:15:1: warning: 'pendenza;   2500;    7' has ';' where a comma belongs: pendenza has 0 of 2 values; "
        "the rest were read from line 16 [-Wshort-record]",
        "line.txt:16:13: warning: gradient 5000 does not fit in one byte as itself + 100: stored as 136 "
        "[-Wvalue-wraps]"}},
      {"first adhesion not at 0",
       Text::kService,
       "aderenza,       0",
       "aderenza,     100",
       {"service.txt:7:15: warning: the first aderenza is at 100 m, not at 0 m: the stretch before it has no "
        "adhesion [-Wfirst-not-at-zero]"}},
      {"board overwritten by a station mark",
       Text::kLine,
       "indicatori_vmax,  1200",
       "indicatori_vmax,   600",
       {"line.txt:20:20: warning: indicatori_vmax at 600 m is lost: the station mark of 'Valdoro' (service.txt:13) "
        "is written over its cell 13 [-Woverwritten-record]"}},
  };
  return cases;
}

// Both texts are read from disk on each call, and the other text stays clean.
BrokenPair broken_pair(const BrokenText& c) {
  BrokenPair texts{valdoro_text("line.txt"), valdoro_text("service.txt")};
  // A reference to the chosen member, so the edit below changes that text inside `texts` and the
  // pair is returned with it.
  std::string& text = c.text == Text::kLine ? texts.line : texts.service;
  text = edited(text, c.from, c.to);
  return texts;
}

}  // namespace scenario::test
