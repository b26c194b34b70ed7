/*
 * Builds the authors' Markdown format reference from the compiler's own tables: a fixed
 * introduction, then one part per description text listing its records, then the error catalogue
 * with example texts read from disk, then the lint checks. load_error_examples gathers the
 * examples first, and format_reference joins the parts in that fixed order. Each helper returns a
 * Markdown fragment that ends in a newline, so fragments can be appended one after another without
 * joining text. The record and error parts follow the table order of record_testi() and
 * catalogo_errori(), so the document changes only when those tables do.
 */
#include "reference/format_reference.h"

#include <algorithm>
#include <cctype>

#include "compiler/text_records.h"
#include "io/disk_folder.h"
#include "model/errors.h"
#include "lint/checks.h"
#include "analysis/record_words.h"

namespace scenario::tools {
namespace {

// A raw string literal, so the backticks, quotes, brackets and fenced blocks go in exactly as
// written. It ends with a blank line, so the first generated heading starts a paragraph of its
// own.
const char* kIntroduction = R"(# The description texts: format reference

This file is generated from the compiler's own tables by
`scripts/regenerate-format-reference.sh`; a test fails when it differs from
what the tables say, so edit the tables, not this file.

A scenario is two texts: the **line text**, `<route>_linea.txt`, which
describes the line (length, gradients, curves, tunnels, boards), and the
**service text**, `<route>_<train>-.txt`, which describes the train's
service on it (the train, the timetable, signals, slow-downs, stations).
`scenario-tool init` writes both for the built-in scenario, as a start.

- The texts are Windows-1252; `scenario-tool compile` also reads UTF-8
  (`--encoding`).
- A text is a stream of fields separated by commas or line ends (CR LF, CR
  or LF). A record is a keyword field followed by its values, in the order
  given below. Blanks (space, tab) before a field are skipped.
- A keyword or text field runs to the next comma or line end and keeps its
  inner and trailing blanks. A number is an optional sign and the digits
  that follow; whatever else the field holds up to a blank, comma or line
  end is ignored, and a field with no digits reads as 0.
- The parser reads keyword fields one after the other and takes each for
  the first record whose words it contains: a keyword is recognised when
  the field *contains* its words, so `la velocita, 1000, 125` is a speed
  record. Unless noted, case is ignored.
- Positions are metres from the start of the route. The compiler keeps most
  things in a grid of 50 m cells, which is why many positions must be a
  multiple of 50.
- Values the compiler carries unchanged into the binary files, with no
  meaning of its own, are the simulator's to interpret; the tables below
  say which.

## A first route

`init` writes the built-in scenario's two texts under your route's and
train's names, to start from:

```
$ scenario-tool init lago --route "Lago d'Orta" --train "R 2"
Wrote the built-in scenario's texts (Windows-1252) to start from:
  line text:    lago/Lago d'Orta_linea.txt
  service text: lago/Lago d'Orta_R 2-.txt
Edit them (format.md describes every record), then compile them:
  scenario-tool compile 'lago/Lago d'\''Orta_linea.txt' 'lago/Lago d'\''Orta_R 2-.txt' -o lago
```

Edit them in any editor. Say the first station is to be called Orta: its
record is the first `stazione` of the service text, and its name is the
last value:

```
stazione,       0,  8,  700,  0, 0, 0,  1,1,0,  4,1,1,    1,   2,39, 0, Orta
```

Compile. The texts' names give the route and the train (`--route` and
`--train` stand in for texts named otherwise); the three binary files go
into the folder `-o` names, and the last line sums the compile up:

```
$ scenario-tool compile "lago/Lago d'Orta_linea.txt" "lago/Lago d'Orta_R 2-.txt" -o lago
Lago d'Orta — R 2: 73500 m, 10 stations, 25 signals; 0 errors, 0 warnings; 3 files written to 'lago'
```

A mistake is reported where it stands. Moving the second station to
16475 m, off the 50 m grid:

```
lago/Lago d'Orta_R 2-.txt:23:13: error 8: station position not a multiple of 50 m (at 16475 m)
stazione,   16475, 11,  400,  1, 0, 0,  4,1,1,  2,1,1,    0,   0, 0, 0, Bivio Santa Ferla
            ^
lago/Lago d'Orta_R 2-.txt:23:13: note: reading stopped here: the records after this one were not compiled
Lago d'Orta — R 2: 73500 m, 1 station, 0 signals; 1 error, 0 warnings; 3 files written to 'lago'
```

The exit status is 2 and the files hold what was read before the error;
put the station back at 16450 m and compile again. `scenario-tool sheet lago
-o lago/sheet.pdf` then draws the route, `scenario-tool lint` checks what the
compiler takes without a word, and `scenario-tool serve` shows the sheet
live while you edit.

## Comments

Where a keyword is expected, a field that holds a hyphen (`-`) is a comment
and is skipped. Write a comment as a line of its own holding a hyphen and
no comma, since a comma starts a new field:

```
-- the stations of the valley
stazione,   16450, 11,  400,  1, 0, 0,  4,1,1,  2,1,1,    0,   0, 0, 0, Bivio Santa Ferla
```

Up to ten comments may follow one another in the line text's `[generale]`
section, and up to two between two records anywhere else. A third is read
as a keyword: one that holds a record's words (`-- la velocita cambia`) is
taken for that record and reads the next line's fields as its values. A
hyphen inside a value (`Valmora-Fornella`) is part of the value.

## Sections

Records are written under section headers (`[generale]`, `[pendenze]`,
...), in the order below, and `[fine]` ends the text; `init` writes them
all. Of the headers, only `[generale]` matters to the compiler: each text
is read from the first line holding `[generale]` (in any case, but with no
blank inside: `[ generale ]` is not it), and whatever stands before it is
skipped. A line text without it leaves no
grid (error 102); a service text without it is read as empty, with no
train, no stations and no signals. In the line text the general section
ends at the next line holding `[` and `]`, whatever it says: the records
after it are read as those of the later sections, and a general record
among them is read as nothing. Every other header is for the reader: a
record is taken for what its keyword says under any header, or none.

)";

// Wraps keywords, value names and digits as Markdown inline code.
std::string code(const std::string& s) { return "`" + s + "`"; }

// Empty slots of the fixed-size array (Nessuno) are skipped. Slots holding 8 and 12 give
// "[8](#error-8), [12](#error-12)", links to the "### Error N" headings that errors_section
// writes. An array with no errors gives an empty string.
std::string errors_list(const std::array<Errore, 4>& errors) {
  std::string out;
  for (Errore e : errors) {
    if (e == Errore::Nessuno) continue;
    const int32_t n = numero(e);
    out += (out.empty() ? "" : ", ") + ("[" + std::to_string(n) + "](#error-" + std::to_string(n) + ")");
  }
  return out;
}

// Null entries in parole and varianti are unused slots and are skipped. With words `x` and `y` and
// no variants, the result reads "Recognised by a keyword field holding `x` and `y`, in any case."
std::string keyword_words(const RecordTesto& r) {
  std::string words;
  for (const char* w : r.parole)
    if (w) words += (words.empty() ? "" : " and ") + code(w);
  std::string m = "Recognised by a keyword field holding " + words;
  std::string variants;
  for (const char* v : r.varianti)
    if (v) variants += (variants.empty() ? "" : ", ") + code(v);
  if (!variants.empty()) m += ", with one of " + variants + " (each found is a record of its own)";
  // maiuscole picks the case wording, and generale adds the restriction to the general section, so
  // each record's sentence states both rules.
  m += r.maiuscole ? ", letter for letter (case counts)" : ", in any case";
  if (r.generale) m += "; only within the `[generale]` section";
  return m + ".";
}

// Only the curve and signal-repetition records get an extra table; every other record gets an
// empty string.
std::string extra_tables(const RecordTesto& r) {
  std::string m;
  if (r.id == IdRecord::kCurva) {
    m += "\n| digit in the keyword | turn per metre |\n|---|---|\n";
    for (const ClasseCurva& c : kClassiCurva)
      m += "| " + code(c.cifra) + " | " + std::to_string(c.curvatura).substr(0, 6) + " |\n";
    m += "\nThe letter " + code(kCurvaSinistra) +
         ", in either case, turns the curve left; the first class digit the keyword holds counts.\n";
  }
  if (r.id == IdRecord::kRipetizioneSegnali) {
    m += "\n| digit in the keyword | codes |\n|---|---|\n";
    for (const CodiciRipetizione& c : kCodiciRipetizione)
      m += "| " + code(c.cifra) + " | " + std::to_string(c.codici) + " |\n";
  }
  return m;
}

// One table row per value, numbered from 1. unita is dereferenced, so it must not be null; an
// empty one leaves the unit cell blank.
std::string value_row(size_t i, const CampoRecord& c) {
  const std::string range = accepted_words(c);
  return "| " + std::to_string(i + 1) + " | " + code(c.nome) + " | " + (*c.unita ? c.unita : "") + " | " + range +
         " | " + storage_words(c) + " | " + errors_list(c.errori) + " |\n";
}

// The order within a record is fixed: heading, meaning, keyword sentence, optional note, record
// errors, extra tables, and then the example and value table.
std::string record_section(const RecordTesto& r) {
  std::string m = "### " + code(r.parola) + "\n\n" + r.significato + "\n\n" + keyword_words(r) + "\n";
  if (*r.note) m += "\n" + std::string(r.note) + "\n";
  // The line of record errors is written only when the first slot holds an error.
  if (r.errori[0] != Errore::Nessuno) m += "\nErrors of the record: " + errors_list(r.errori) + ".\n";
  m += extra_tables(r);
  // A record with no values ends here, with no example line and no value table.
  if (r.campi.empty()) return m + "\n";
  // The example is the keyword followed by each value's name. A keyword `k` with values named `a`
  // and `b` gives "k, a, b".
  std::string example = r.parola;
  for (const CampoRecord& c : r.campi) example += ", " + std::string(c.nome);
  m += "\n```\n" + example + "\n```\n\n| # | value | unit | accepted | stored | errors |\n|---|---|---|---|---|---|\n";
  for (size_t i = 0; i < r.campi.size(); ++i) m += value_row(i, r.campi[i]);
  m += "\n";
  // A bullet is written only for values whose meaning text is not empty.
  for (const CampoRecord& c : r.campi)
    if (*c.significato) m += "- " + code(c.nome) + ": " + c.significato + "\n";
  return m + "\n";
}

// Walks every record in table order and keeps only those of text t. A "Section" line is written
// whenever a record's sezione differs from the previous kept record's, so consecutive records
// share one header. A section that comes back after another gets a second header.
std::string text_section(TestoDescrizione t) {
  std::string m = t == TestoDescrizione::kLinea ? "## The line text\n\n" : "## The service text\n\n";
  std::string section;
  for (const RecordTesto& r : record_testi()) {
    if (r.testo != t) continue;
    if (section != r.sezione) {
      section = r.sezione;
      m += "Section " + code(section) + ":\n\n";
    }
    m += record_section(r);
  }
  return m;
}

// No text means the error belongs to whichever text was being read when it arose. The empty string
// after the switch covers values outside the enumerators.
const char* owner_words(std::optional<TestoDescrizione> t) {
  if (!t) return "the text of the record being read";
  switch (*t) {
    case TestoDescrizione::kLinea: return "the line text";
    case TestoDescrizione::kServizio: return "the service text";
  }
  return "";
}

// Describes what an error's reported position points at, for the errors table's last column.
const char* anchor_words(Ancora a) {
  switch (a) {
    case Ancora::kFile: return "the text as a whole";
    case Ancora::kFieldRead: return "the value being read";
    case Ancora::kKeyword: return "the record's keyword";
    case Ancora::kFirstValue: return "the record's position (its first value)";
  }
  return "";
}

// A text as authors see it: lines ending in LF.
std::string shown(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != '\r') out += c;
  if (!out.empty() && out.back() != '\n') out += '\n';
  return out;
}

// Writes the line text and then the service text. An absent text, meaning its file was not in the
// example folder, is shown as "missing".
std::string example_words(const ErrorExample& e) {
  std::string m;
  // The pairs hold pointers to the optionals, so the texts are not copied for the loop.
  for (const auto& [name, text] : {std::pair{"Line text", &e.line}, std::pair{"Service text", &e.service}}) {
    if (!*text)
      m += std::string(name) + ": missing.\n\n";
    else
      m += std::string(name) + ":\n\n```\n" + shown(**text) + "```\n\n";
  }
  return m;
}

// Makes two passes over the catalogue: first the summary table linking to each error, then one
// heading per error with its example, if any.
std::string errors_section(const std::vector<ErrorExample>& examples) {
  std::string m =
      "## Errors\n\n"
      "`compile` reports each as `FILE:LINE:COL: error N: meaning`. Errors 1, 101 and 102 leave no grid, and "
      "1250 and 1251 are found when the files are about to be written: after any of these no binary file is "
      "written. After any other, the files are written from what was read.\n\n"
      "| number | meaning | text | points at |\n|---|---|---|---|\n";
  for (const RigaErrore& r : catalogo_errori())
    m += "| [" + std::to_string(r.numero()) + "](#error-" + std::to_string(r.numero()) + ") | " + r.significato +
         " | " + owner_words(r.testo) + " | " + anchor_words(r.ancora) + " |\n";
  m += "\n";
  for (const RigaErrore& r : catalogo_errori()) {
    std::string meaning = r.significato;
    // The cast to unsigned char keeps bytes above 127 from reaching toupper as negative values.
    meaning[0] = char(std::toupper(static_cast<unsigned char>(meaning[0])));
    m += "### Error " + std::to_string(r.numero()) + "\n\n" + meaning + " (" + owner_words(r.testo) + ").\n\n";
    // A linear search per error. Only the first example with a number is shown, and examples whose
    // number is not in the catalogue never appear.
    auto e =
        std::find_if(examples.begin(), examples.end(), [&](const ErrorExample& x) { return x.number == r.numero(); });
    if (e != examples.end()) m += example_words(*e);
  }
  return m;
}

// One subsection per check, in lint_checks() order, with its default severity and its description.
std::string checks_section() {
  std::string m =
      "## Lint checks\n\n"
      "`scenario-tool lint` compiles the texts and then runs these checks on what the compiler accepted. "
      "`-Wno-NAME` turns one off, `-W NAME` on, `--werror` makes warnings fail.\n\n";
  for (const LintCheck& c : lint_checks())
    m += "### " + code(c.name) + "\n\nDefault: " + severity_name(c.severity) + ".\n\n" + c.description + "\n\n";
  return m;
}

}  // namespace

// Looks for a folder dir/N for each catalogue number, and skips numbers with no such folder. A
// folder holding neither line.txt nor service.txt still gives an example, shown with both texts
// missing. The results follow catalogue order.
std::vector<ErrorExample> load_error_examples(const std::filesystem::path& dir) {
  std::vector<ErrorExample> examples;
  for (const RigaErrore& r : catalogo_errori()) {
    const std::filesystem::path folder_path = dir / std::to_string(r.numero());
    if (!std::filesystem::is_directory(folder_path)) continue;
    DiskFolder folder(folder_path);
    ErrorExample e;
    e.number = r.numero();
    if (folder.exists("line.txt")) e.line = folder.read("line.txt");
    if (folder.exists("service.txt")) e.service = folder.read("service.txt");
    examples.push_back(std::move(e));
  }
  return examples;
}

// The parts go in a fixed order: introduction, line text, service text, errors, lint checks.
std::string format_reference(const std::vector<ErrorExample>& examples) {
  std::string m = kIntroduction;
  m += text_section(TestoDescrizione::kLinea);
  m += text_section(TestoDescrizione::kServizio);
  m += errors_section(examples);
  m += checks_section();
  while (m.size() >= 2 && m.ends_with("\n\n")) m.pop_back();
  return m;
}

}  // namespace scenario::tools
